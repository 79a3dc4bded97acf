#include "scannersimulator.h"
#include "simchannels.h"
#include "simmodule.h"
#include "simpanel.h"
#include "simsearch.h"
#include "simsetup.h"
#include "simtrunk.h"

namespace korvel {

SimDisplay::SimDisplay()
{
    for (int i = 0; i < 4; ++i)
        setLine(i, {});
}

void SimDisplay::setLine(int i, const QByteArray &lineText, const QByteArray &lineAttributes)
{
    text.at(i) = lineText.left(16).leftJustified(16, ' ');
    attributes.at(i) = lineAttributes.left(16).leftJustified(16, ' ');
}

void SimDisplay::setInverse(int i, const QByteArray &lineText)
{
    setLine(i, lineText, QByteArray(16, '*'));
}

// The standard modules every simulated scanner has, in the order they are consulted.
void ScannerSimulator::installStandardModules()
{
    // The channel memory's commands first: the other modules never see them.
    addModule(std::make_unique<SimChannels>(m_model, m_memory));
    addModule(std::make_unique<SimSearch>(m_model));
    addModule(std::make_unique<SimSetup>());
    addModule(std::make_unique<SimTrunk>(*this));
    // The live display and status: last, so the menu modules own the display while open.
    addModule(std::make_unique<PanelSimModule>());
}

} // namespace korvel
