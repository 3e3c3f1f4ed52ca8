#include "fiscal/nfse/providers/tributos_dps_internal.h"

#include <variant>

#include "fiscal/core/xml_document.h"
#include "fiscal/core/xml_reader.h"
#include "fiscal/core/xml_writer.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/ini_files.h"

namespace nfse {

namespace {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

void CampoDPS(dfe::TRUViXmlWriter& w, dfe::TRUViXmlNode& pai, dfe::TRUViTipoCampo tipo,
              const char* tag, int min, int max, int ocorrencias, const dfe::TValorCampo& valor) {
  if (auto no = w.EscreverCampo(tipo, "#1", tag, min, max, ocorrencias, valor))
    pai.AppendChild(std::move(no));
}

}  // namespace

std::unique_ptr<dfe::TRUViXmlNode> GerarComExtDPS(dfe::TRUViXmlWriter& w, const TComExterior& c) {
  auto e = w.CriarElemento("comExt");
  CampoDPS(w, *e, tcStr, "mdPrestacao", 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
  CampoDPS(w, *e, tcStr, "vincPrest", 1, 1, 1, vincPrestToStr(c.vincPrest));
  CampoDPS(w, *e, tcInt, "tpMoeda", 3, 3, 1, c.tpMoeda);
  CampoDPS(w, *e, tcDe2, "vServMoeda", 1, 15, 1, c.vServMoeda);
  CampoDPS(w, *e, tcStr, "mecAFComexP", 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
  CampoDPS(w, *e, tcStr, "mecAFComexT", 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
  CampoDPS(w, *e, tcStr, "movTempBens", 1, 1, 1, MovTempBensToStr(c.movTempBens));
  CampoDPS(w, *e, tcStr, "nDI", 1, 12, 0, c.nDI);
  CampoDPS(w, *e, tcStr, "nRE", 1, 12, 0, c.nRE);
  CampoDPS(w, *e, tcInt, "mdic", 1, 1, 1, c.mdic);
  return e;
}

void LerComExtDPS(const dfe::TRUViXmlReader& r, const dfe::TRUViXmlNode* c, TComExterior& x) {
  if (c == nullptr) return;
  using abrasf::Inteiro;
  using abrasf::Texto;
  bool ok = false;
  x.mdPrestacao = StrTomdPrestacao(ok, Texto(c, "mdPrestacao"));
  x.vincPrest = StrTovincPrest(ok, Texto(c, "vincPrest"));
  x.tpMoeda = Inteiro(c, "tpMoeda");
  x.vServMoeda = std::get<double>(r.ObterConteudoFilho(c, "vServMoeda", tcDe2, true));
  x.mecAFComexP = StrTomecAFComexP(ok, Texto(c, "mecAFComexP"));
  const TmecAFComexT t = StrTomecAFComexT(ok, Texto(c, "mecAFComexT"));
  if (ok) x.mecAFComexT = t;
  x.movTempBens = StrToMovTempBens(ok, Texto(c, "movTempBens"));
  x.nDI = Texto(c, "nDI");
  x.nRE = Texto(c, "nRE");
  x.mdic = Inteiro(c, "mdic");
}

void AnexarLocalidadeIBSCBS(dfe::TRUViXmlWriter& w, dfe::TRUViXmlNode& valores,
                            const TIBSCBSNfse& t) {
  CampoDPS(w, valores, tcInt, "cLocalidadeIncid", 7, 7, 1, t.cLocalidadeIncid);
  CampoDPS(w, valores, tcDe2, "pRedutor", 1, 7, 1, t.pRedutor);
  CampoDPS(w, valores, tcDe2, "vBC", 1, 15, 0, t.valores.vBC);
}

void LerIniComercioExteriorDPS(const rtl::TMemIniFile& ini, TNFSe& n) {
  const ini::TSecao s(ini, "ComercioExterior");
  if (!s.Existe()) return;
  bool ok = false;
  TComExterior& c = n.Servico.comExt;
  c.mdPrestacao = StrTomdPrestacao(ok, s.S("mdPrestacao", "0"));
  c.vincPrest = StrTovincPrest(ok, s.S("vincPrest", "0"));
  c.tpMoeda = s.I("tpMoeda");
  c.vServMoeda = s.N("vServMoeda");
  c.mecAFComexP = StrTomecAFComexP(ok, s.S("mecAFComexP", "00"));
  c.mecAFComexT = StrTomecAFComexT(ok, s.S("mecAFComexT", "00"));
  c.movTempBens = StrToMovTempBens(ok, s.S("movTempBens", "00"));
  c.nDI = s.S("nDI");
  c.nRE = s.S("nRE");
  c.mdic = s.I("mdic");
}

void LerIniTribFederalDPS(const rtl::TMemIniFile& ini, TNFSe& n) {
  const ini::TSecao s(ini, "tribFederal");
  if (!s.Existe()) return;
  bool ok = false;
  TtribFed& f = n.Servico.Valores.tribFed;
  f.CST = StrToCST(ok, s.S("CST"));
  f.vBCPisCofins = s.N("vBCPisCofins");
  f.pAliqPis = s.N("pAliqPis");
  f.pAliqCofins = s.N("pAliqCofins");
  f.vPis = s.N("vPis");
  f.vCofins = s.N("vCofins");
  f.tpRetPisCofins = StrTotpRetPisCofins(ok, s.S("tpRetPisCofins"));
  f.vRetCP = s.N("vRetCP");
  f.vRetIRRF = s.N("vRetIRRF");
  f.vRetCSLL = s.N("vRetCSLL");
}

void LerIniTotTribDPS(const rtl::TMemIniFile& ini, TNFSe& n) {
  const ini::TSecao s(ini, "totTrib");
  if (!s.Existe()) return;
  bool ok = false;
  TtotTrib& t = n.Servico.Valores.totTrib;
  t.indTotTrib = StrToindTotTrib(ok, s.S("indTotTrib", "0"));
  t.pTotTribSN = s.N("pTotTribSN");
  t.vTotTribFed = s.N("vTotTribFed");
  t.vTotTribEst = s.N("vTotTribEst");
  t.vTotTribMun = s.N("vTotTribMun");
  t.pTotTribFed = s.N("pTotTribFed");
  t.pTotTribEst = s.N("pTotTribEst");
  t.pTotTribMun = s.N("pTotTribMun");
}

}  // namespace nfse
