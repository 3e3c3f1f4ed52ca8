// The national DPS groups that the ABRASF variants of Ginfes and Giss carry inside their own
// RPS: foreign trade (comExt), the issued note's place of incidence, reducer and base at the
// end of the IBS/CBS "valores", and the INI sections "ComercioExterior", "tribFederal" and
// "totTrib" of their INI import. Not for use outside fiscal/nfse.
#pragma once

#include <memory>

namespace dfe {
class TRUViXmlNode;
class TRUViXmlReader;
class TRUViXmlWriter;
}  // namespace dfe
namespace rtl {
class TMemIniFile;
}

namespace nfse {

struct TComExterior;
struct TIBSCBSNfse;
struct TNFSe;

// "comExt" of the note's foreign-trade data (alert ID "#1").
std::unique_ptr<dfe::TRUViXmlNode> GerarComExtDPS(dfe::TRUViXmlWriter& w, const TComExterior& c);
// The "comExt" group `c` (null reads nothing) into the note's foreign-trade data; an unknown
// mecAFComexT keeps the one held.
void LerComExtDPS(const dfe::TRUViXmlReader& r, const dfe::TRUViXmlNode* c, TComExterior& x);
// cLocalidadeIncid (seven zeros when unset), pRedutor and, when not zero, vBC appended to
// the IBS/CBS "valores" group.
void AnexarLocalidadeIBSCBS(dfe::TRUViXmlWriter& w, dfe::TRUViXmlNode& valores,
                            const TIBSCBSNfse& t);
// The sections that exist, with the defaults of the INI form ("0"/"00" for the codes).
void LerIniComercioExteriorDPS(const rtl::TMemIniFile& ini, TNFSe& n);
void LerIniTribFederalDPS(const rtl::TMemIniFile& ini, TNFSe& n);
void LerIniTotTribDPS(const rtl::TMemIniFile& ini, TNFSe& n);

}  // namespace nfse
