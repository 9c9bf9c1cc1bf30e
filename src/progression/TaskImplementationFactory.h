// TaskImplementationFactory: the hook through which the game supplies the code that counts a
// task. The framework's own answers none, so a task without a game implementation never
// moves.
#pragma once
#include <memory>

#include "progression/FTask.h"

namespace Plumora {

class ATaskImplementation;

class TaskImplementationFactory {
public:
    virtual ~TaskImplementationFactory() = default;
    // The implementation that counts InitialState (shared with the saved record), or none.
    virtual std::shared_ptr<ATaskImplementation> GetImplementation(const FTaskPtr& InitialState);
};

}  // namespace Plumora
