#pragma once

#include "engine/ui/Shadow.h"

namespace Snow
{

/// A shadow drawn around the graphic in every direction. It is a kind of shadow: looking up the first
/// `Shadow` of an object finds an `Outline` too.
class Outline : public Shadow
{
public:
    bool IsOutline() const override { return true; }
};

}  // namespace Snow
