/*
 * Stores clips by name in an ordered map behind shared pointers to const.
 */
#include "host/audio/SoundBank.h"

namespace host {

void SoundBank::Add(std::string name, SoundClip clip) {
    clips_[std::move(name)] = std::make_shared<const SoundClip>(std::move(clip));
}

std::shared_ptr<const SoundClip> SoundBank::Find(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace host
