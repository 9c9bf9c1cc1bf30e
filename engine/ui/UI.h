// engine/ui/: the UI. Canvases scaled from the 1920 x 1080 reference (Canvas, UI), rect
// transforms (RectTransform), graphics (Image, Text), controls (Button, Slider, InputField), canvas
// groups and masks (CanvasGroup, Mask), scroll views (ScrollRect), layout groups
// (LayoutGroup), and the event system that turns pointer input into pointer events on the
// topmost raycast target (EventSystem, PointerEventData and the handler interfaces).
#pragma once
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
