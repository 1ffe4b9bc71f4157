#include "game/crowd/SkierLooks.h"

#include "game/data/OutfitWardrobe.h"

namespace
{
struct State
{
    SkierLooks::Source source;
    std::shared_ptr<const SkierLook> worn;
    std::string wornId;
};

State& Current()
{
    static State state;
    return state;
}
}  // namespace

void SkierLooks::SetSource(Source source)
{
    Current().source = std::move(source);
    Current().worn.reset();
    Current().wornId.clear();
}

std::shared_ptr<const SkierLook> SkierLooks::For(std::string_view outfitId)
{
    return Current().source ? Current().source(outfitId) : nullptr;
}

const SkierLook* SkierLooks::Worn()
{
    return Current().worn.get();
}

const std::string& SkierLooks::WornId()
{
    return Current().wornId;
}

void SkierLooks::Wear(std::string_view outfitId)
{
    Current().worn = For(outfitId);
    Current().wornId = Current().worn ? std::string(outfitId) : std::string();
}

void SkierLooks::WearSaved()
{
    Wear(OutfitWardrobe::Worn().id);
}
