/*
 * Reports a dying view to the tracker, which empties the proxies still pointing at it.
 */
#include "ScriptView.h"

#include "ScriptViewTracker.h"

ScriptView::~ScriptView()
{
    ScriptViewTracker::OnViewGone(this);
}
