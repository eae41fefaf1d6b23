/*
 * Drops the filter's mesh reference on attachment in undrawn runs.
 */
#include "platform/render/MeshFilter.h"

#include "platform/scene/RunContext.h"

namespace gf {

void MeshFilter::OnAttached() {
    if (!Context().Drawn()) mesh.reset();
}

}  // namespace gf
