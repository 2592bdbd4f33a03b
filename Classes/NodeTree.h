#pragma once
// Pausing, resuming and stopping a node together with everything below it:
// the battle and the rooms freeze and thaw whole subtrees this way.
#include <vector>

#include "engine/Engine.h"

namespace nodetree {

// Each node before its children. The child list is copied first, so a step
// that changes it cannot throw the walk off.
template <class Step>
void forEachInSubtree(engine::Node* node, const Step& step) {
    if (!node) return;
    step(node);
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) forEachInSubtree(child, step);
}

inline void pauseSubtree(engine::Node* node) {
    forEachInSubtree(node, [](engine::Node* n) { n->pauseSchedulerAndActions(); });
}

inline void resumeSubtree(engine::Node* node) {
    forEachInSubtree(node, [](engine::Node* n) { n->resumeSchedulerAndActions(); });
}

inline void stopSubtree(engine::Node* node) {
    forEachInSubtree(node, [](engine::Node* n) {
        n->unscheduleAllCallbacks();
        n->stopAllActions();
    });
}

}  // namespace nodetree
