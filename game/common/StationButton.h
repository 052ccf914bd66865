// A station's button (robots/ButtonSpecial) as the player standing on it sees it, without its
// class: the player's stack presses what it stands on through this.
#pragma once

class StationButton {
public:
    // Every physics step while the player or the helper stands in the button's volume.
    virtual void Activate() = 0;

protected:
    ~StationButton() = default;
};
