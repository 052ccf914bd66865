// Says on screen that a camera tour holds the controls: while one of the tour cameras is on,
// the letterbox (two dark bars and a caption) shows, with that camera's caption; the highest
// priority, latest switched-on camera names it. Hidden again once every tour camera is off.
#pragma once

#include <string>
#include <vector>

#include "host/camera/VirtualCamera.h"
#include "host/core/Component.h"
#include "host/ui/Text.h"

class TourLetterbox : public host::Component {
public:
    // The bars and caption, shown and hidden as a whole.
    host::Ref<host::GameObject> letterbox;
    host::Ref<host::Text> caption;
    // The tour cameras and, by the same index, what each shows.
    std::vector<host::Ref<host::GameObject>> cameras;
    std::vector<std::string> captions;

    // The index of the tour camera that has the view, or -1 when none is on.
    int Showing() const;

    void OnTick() override;

    MECH_FIELDS(TourLetterbox, host::Component, MECH_FIELD(letterbox), MECH_FIELD(caption),
                MECH_FIELD(cameras), MECH_FIELD(captions))
};
