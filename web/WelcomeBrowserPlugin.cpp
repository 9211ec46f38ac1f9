/*
 * Builds one WelcomeView per call, on the given parent, reporting through the given events.
 */
#include "WelcomeBrowserPlugin.h"

#include "WelcomeView.h"

cw::WelcomeBrowserControl* WelcomeBrowserPlugin::create(QWidget* parent,
                                                        const cw::WelcomeBrowserEvents& events) {
    return new WelcomeView(parent, events);
}
