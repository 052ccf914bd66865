// A data file that does not load: not JSON, an unknown component or field, a value of the
// wrong type, a reference that leads nowhere or a missing asset. The message names the file,
// the object path and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
