#pragma once

#include "WelcomeBrowserModule.h"

#include <QObject>

// The module's entry point, found by the window through QPluginLoader.
class WelcomeBrowserPlugin : public QObject, public cw::WelcomeBrowserFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "example.forgewell.Clipwright.WelcomeBrowserFactory/1")
    Q_INTERFACES(cw::WelcomeBrowserFactory)
public:
    cw::WelcomeBrowserControl* create(QWidget* parent,
                                      const cw::WelcomeBrowserEvents& events) override;
};
