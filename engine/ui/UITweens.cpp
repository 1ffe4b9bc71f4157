/*
 * Builds tweens from a getter, a setter, an end value and a duration. The callbacks hold a plain
 * pointer to the component, so each tween is also linked to the component's lifetime, and the
 * component is set as its target. Tweens on one component therefore share a target, whichever of
 * its values they change.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Snow
{

Tween UITweens::Fade(CanvasGroup& group, float end, float duration)
{
    CanvasGroup* g = &group;
    Tween t = Tweens::ToFloat([g] { return g->Alpha(); }, [g](float v) { g->SetAlpha(v); }, end, duration);
    // The link is what keeps the callbacks from running on a destroyed group; without it the
    // captured pointer would dangle.
    t.SetTarget(g).SetLink(g->GetLifetime());
    return t;
}

Tween UITweens::Fade(Graphic& graphic, float end, float duration)
{
    Graphic* g = &graphic;
    Tween t = Tweens::ToFloat([g] { return g->GetColor().a; },
                              [g](float v)
                              {
                                  // The colour is read again at each step and only its alpha
                                  // replaced, so a change made to red, green or blue during the
                                  // fade survives.
                                  Snow::Color c = g->GetColor();
                                  c.a = v;
                                  g->SetColor(c);
                              },
                              end, duration);
    t.SetTarget(g).SetLink(g->GetLifetime());
    return t;
}

Tween UITweens::ToColor(Graphic& graphic, const Snow::Color& end, float duration)
{
    Graphic* g = &graphic;
    // This writes alpha as well, so running it together with Fade on the same graphic makes the
    // two overwrite each other's alpha.
    Tween t = Tweens::ToColor([g] { return g->GetColor(); }, [g](const Snow::Color& c) { g->SetColor(c); },
                              end, duration);
    t.SetTarget(g).SetLink(g->GetLifetime());
    return t;
}

Tween UITweens::AnchorPos(RectTransform& rect, const Vector2& end, float duration)
{
    RectTransform* r = &rect;
    // The position travels as a 3D vector with z fixed at 0, and the setter drops z again.
    Tween t = Tweens::ToVector3([r] { return Vector3(r->AnchoredPosition(), 0.0f); },
                                [r](const Vector3& v) { r->SetAnchoredPosition(Vector2(v)); },
                                Vector3(end, 0.0f), duration);
    t.SetTarget(r).SetLink(r->GetLifetime());
    return t;
}

Tween UITweens::AnchorPosX(RectTransform& rect, float end, float duration)
{
    RectTransform* r = &rect;
    Tween t = Tweens::ToFloat([r] { return r->AnchoredPosition().x; },
                              [r](float v) {
                                  // Takes y as it is at this step, not as it was at the start, so
                                  // an AnchorPosY tween can run on the same rect. With y now at 40
                                  // and v at 100, it sets {100, 40}.
                                  r->SetAnchoredPosition({v, r->AnchoredPosition().y});
                              },
                              end, duration);
    t.SetTarget(r).SetLink(r->GetLifetime());
    return t;
}

Tween UITweens::AnchorPosY(RectTransform& rect, float end, float duration)
{
    RectTransform* r = &rect;
    Tween t = Tweens::ToFloat([r] { return r->AnchoredPosition().y; },
                              [r](float v) {
                                  r->SetAnchoredPosition({r->AnchoredPosition().x, v});
                              },
                              end, duration);
    t.SetTarget(r).SetLink(r->GetLifetime());
    return t;
}

}  // namespace Snow
