#pragma once
// Internal: building the model and interpolating its texts.
#include "vorka/vorka.h"

namespace vorka {

// The model of the record, with the parser's own flags first.
std::expected<std::unique_ptr<Application>, Err> build(Vorka& p, introspect::Ref record,
                                                       std::vector<std::unique_ptr<Flag>> extra);

}  // namespace vorka
