#include "NodeState.h"

namespace engine {

// Out of line on purpose: inlined into every setter, GCC 12 takes the
// variant's other alternatives for uninitialised memory when it moves one in.
void NodeState::put(const std::string& key, Value v) {
    for (auto& [k, old] : fields_)
        if (k == key) {
            old = std::move(v);
            return;
        }
    fields_.emplace_back(key, std::move(v));
}

}  // namespace engine
