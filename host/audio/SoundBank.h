// Named sound clips. Clips are shared and immutable once added, so a voice keeps playing its
// clip even when the bank replaces it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/SoundClip.h"

namespace host {

class SoundBank {
public:
    // Adds or replaces the clip of that name.
    void Add(std::string name, SoundClip clip);
    // The clip, or nullptr for an unknown name.
    std::shared_ptr<const SoundClip> Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Sorted.
    std::vector<std::string> Names() const;
    size_t size() const { return clips_.size(); }
    bool empty() const { return clips_.empty(); }
    void Clear() { clips_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
};

}  // namespace host
