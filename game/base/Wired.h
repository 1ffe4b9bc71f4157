#pragma once

#include "game/base/RequiredRefs.h"

/// A component that cannot work unless its template or scene wires some of its references. It names them
/// in `DeclareRequired`; building a template or scene checks every such component below its root (see
/// `WiringCheck`), so a forgotten wire stops the build with the template's and the field's name instead of
/// leaving a behaviour that silently does nothing. References that may be missing by the game's rules (an
/// optional part) are not declared, and the code that uses them checks them.
class Wired
{
public:
    virtual ~Wired() = default;
    virtual void DeclareRequired(RequiredRefs& refs) const = 0;
};
