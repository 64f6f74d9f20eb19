/*
 * Draws nothing: for each list it resets the statistics, then counts triangle commands and sums
 * the iterations of blurs.
 */
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

void NullBackend::Execute(const DrawList& list) {
    stats_ = {};
    for (const DrawCommand& command : list.Commands()) {
        if (command.type == DrawCommand::Type::Triangles) ++stats_.drawCalls;
        if (command.type == DrawCommand::Type::Blur) stats_.blurPasses += command.iterations;
    }
}

}  // namespace engine
