#pragma once

// Something a table row does to a widget, so that each row carries its own action.

#include <VelPlotWidget.h>

#include <QtCore/QMetaType>

#include <functional>

using WidgetAction = std::function<void(VelPlotWidget &)>;
Q_DECLARE_METATYPE(WidgetAction)
