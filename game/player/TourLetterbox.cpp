/*
 * Each tick finds the tour camera that has the view, writes its caption and then shows or hides
 * the letterbox to match. Text and active state are set only when they differ.
 */
#include "game/player/TourLetterbox.h"

#include "host/core/GameObject.h"

int TourLetterbox::Showing() const {
    int best = -1;
    const host::VirtualCamera* bestCam = nullptr;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const host::GameObject* o = cameras[i].Get();
        if (!o || !o->activeInHierarchy()) continue;
        const host::VirtualCamera* cam = o->GetComponent<host::VirtualCamera>();
        if (!cam || !cam->enabled()) continue;
        // On a full tie the lower index stays.
        if (!bestCam || cam->priority > bestCam->priority ||
            (cam->priority == bestCam->priority && cam->liveSince() > bestCam->liveSince())) {
            best = static_cast<int>(i);
            bestCam = cam;
        }
    }
    return best;
}

void TourLetterbox::OnTick() {
    host::GameObject* box = letterbox.Get();
    if (!box) return;
    const int showing = Showing();
    if (showing >= 0) {
        static const std::string kNone;
        // With two captions and camera 2 showing, the caption is emptied, not read past the end.
        const std::string& want =
            static_cast<size_t>(showing) < captions.size() ? captions[size_t(showing)] : kNone;
        if (host::Text* t = caption.Get(); t && t->text != want) t->SetText(want);
    }
    if (box->activeSelf() != (showing >= 0)) box->SetActive(showing >= 0);
}
