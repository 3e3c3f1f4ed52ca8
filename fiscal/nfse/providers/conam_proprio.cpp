#include "fiscal/nfse/providers/conam_proprio.h"

#include <algorithm>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using detail::TPar;
using detail::TextoDoPar;
using detail::ValorDoPar;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;

namespace {

constexpr const char* kNsConam = "xmlns:nfe=\"NFe\"";

constexpr TPar<TSituacaoLoteRps> kConamSituacaoLote[] = {{"1", sLoteNaoProcessado},
                                                         {"2", sLoteEmProcessamento},
                                                         {"3", sLoteProcessadoErro},
                                                         {"4", sLoteProcessadoAviso},
                                                         {"5", sLoteProcessadoSucesso}};

const rtl::TFormatSettings& Virgula() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  return fs;
}

const rtl::TFormatSettings& Ponto() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return fs;
}

std::string Valor(double v) { return rtl::FormatFloat("0.00", v, Virgula()); }

std::string DataBr(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }

// A municipality name as the layout takes it: upper case, apostrophes as blanks.
std::string NomeMunicipio(const std::string& nome) {
  return rtl::StringReplace(rtl::AnsiUpperCase(nome), "'", " ", rtl::rfReplaceAll);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_Conam::GerarXml() {
  DefinirOpcoes();
  Opcoes().DecimalChar = ',';
  ListaDeAlertas().Clear();
  Document().Clear();
  QtdReg30 = 0;
  ValReg30 = 0;
  QtdReg40 = 0;
  QtdReg50 = 0;
  EnderecoReg50 = Tender{};
  TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const std::string& quebra = Provider().GetConfigGeral().QuebradeLinha;
  Document().SetRoot(CriarElemento("Reg20Item"));
  TRUViXmlNode& e = *Document().Root();
  Campo(e, tcStr, "#1", "TipoNFS", 1, 3, 1, n.IdentificacaoRps.Tipo == trRPS ? "RPS" : "RPC");
  Campo(e, tcStr, "#1", "NumRps", 1, 9, 1, n.IdentificacaoRps.Numero);
  Campo(e, tcStr, "#1", "SerRps", 1, 3, 1,
        n.IdentificacaoRps.Serie.empty() ? "001" : n.IdentificacaoRps.Serie);
  Campo(e, tcStr, "#1", "DtEmi", 1, 10, 1, DataBr(n.DataEmissaoRps));
  const bool retido = !(v.IssRetido == stNormal || v.IssRetido == stDevidoForaMunicipioNaoRetido);
  Campo(e, tcStr, "#1", "RetFonte", 1, 3, 1, retido ? "SIM" : "NAO");
  Campo(e, tcStr, "#1", "CodSrv", 1, 5, 1, n.Servico.ItemListaServico);
  Campo(e, tcStr, "#1", "DiscrSrv", 1, 4000, 1,
        Trocar(n.Servico.Discriminacao, Opcoes().QuebraLinha, quebra));
  Campo(e, tcDe2, "#1", "VlNFS", 1, 16, 1, v.ValorServicos);
  Campo(e, tcDe2, "#1", "VlDed", 1, 16, 1, v.ValorDeducoes);
  Campo(e, tcStr, "#1", "DiscrDed", 1, 4000, 1,
        Trocar(v.JustificativaDeducao, Opcoes().QuebraLinha, quebra));
  Campo(e, tcDe2, "#1", "VlBasCalc", 1, 16, 1, v.BaseCalculo);
  Campo(e, tcDe2, "#1", "AlqIss", 1, 5, 1, v.Aliquota);
  Campo(e, tcDe2, "#1", "VlIss", 1, 16, 1, v.ValorIss);
  Campo(e, tcDe2, "#1", "VlIssRet", 1, 16, 1, v.ValorIssRetido);
  GerarTomadorELocal(e);
  Campo(e, tcStr, "#1", "Email1", 1, 120, 1, n.Tomador.Contato.Email);
  for (int i = 0; i < std::min(2, n.email.Count()); ++i)
    Campo(e, tcStr, "#1", i == 0 ? "Email2" : "Email3", 1, 120, 1, n.email.Items(i).emailCC);
  Anexar(e, GerarReg30());
  Anexar(e, GerarReg40());
  Anexar(e, GerarReg50());
  Anexar(e, GerarReg60RTC());
  n.QtdReg30 = QtdReg30;
  n.ValReg30 = ValReg30;
  n.QtdReg40 = QtdReg40;
  n.QtdReg50 = QtdReg50;
  return true;
}

void TNFSeW_Conam::GerarTomadorELocal(TRUViXmlNode& e) {
  const TNFSe& n = NFSe();
  const TDadosTomador& t = n.Tomador;
  std::string doc = rtl::Trim(t.IdentificacaoTomador.CpfCnpj);
  const bool consumidor = doc == "CONSUMIDOR";
  const bool exterior = doc == "EXTERIOR";
  if (!consumidor && !exterior) doc = rtl::OnlyNumber(doc);
  Campo(e, tcStr, "#1", "CpfCnpTom", 1, 14, 1, doc);
  Campo(e, tcStr, "#1", "RazSocTom", 1, 60, 1, t.RazaoSocial);
  Campo(e, tcStr, "#1", "TipoLogtom", 1, 10, 1, t.Endereco.TipoLogradouro);
  Campo(e, tcStr, "#1", "LogTom", 1, 60, 1, t.Endereco.Endereco);
  Campo(e, tcStr, "#1", "NumEndTom", 1, 10, 1, t.Endereco.Numero);
  Campo(e, tcStr, "#1", "ComplEndTom", 1, 60, 1, t.Endereco.Complemento);
  Campo(e, tcStr, "#1", "BairroTom", 1, 60, 1, t.Endereco.Bairro);
  const std::string municipio = consumidor  ? NomeMunicipio(n.Prestador.Endereco.xMunicipio)
                                : exterior  ? "EXTERIOR"
                                            : NomeMunicipio(t.Endereco.xMunicipio);
  const std::string uf = consumidor ? n.Prestador.Endereco.UF : exterior ? "EX" : t.Endereco.UF;
  Campo(e, tcStr, "#1", "MunTom", 1, 60, 1, municipio);
  Campo(e, tcStr, "#1", "SiglaUFTom", 2, 2, 1, uf);
  Campo(e, tcStr, "#1", "CepTom", 1, 8, 1,
        consumidor || exterior ? "" : rtl::OnlyNumber(t.Endereco.CEP));
  std::string fone = rtl::OnlyNumber(t.Contato.Telefone);
  if (fone.size() > 8) fone = fone.substr(fone.size() - 8);
  Campo(e, tcStr, "#1", "Telefone", 1, 10, 1, consumidor ? "" : fone);
  Campo(e, tcStr, "#1", "InscricaoMunicipal", 1, 20, 1,
        consumidor || exterior ? "" : t.IdentificacaoTomador.InscricaoMunicipal);
  if (n.LogradouLocalPrestacaoServico == llpPrestador) {
    const TEndereco& l = n.Servico.Endereco;
    Campo(e, tcStr, "#1", "TipoLogLocPre", 1, 10, 1, l.TipoLogradouro);
    Campo(e, tcStr, "#1", "LogLocPre", 1, 60, 1, l.Endereco);
    Campo(e, tcStr, "#1", "NumEndLocPre", 1, 10, 1, l.Numero);
    Campo(e, tcStr, "#1", "ComplEndLocPre", 1, 60, 1, l.Complemento);
    Campo(e, tcStr, "#1", "BairroLocPre", 1, 60, 1, l.Bairro);
    Campo(e, tcStr, "#1", "MunLocPre", 1, 60, 1, l.xMunicipio);
    Campo(e, tcStr, "#1", "SiglaUFLocpre", 2, 2, 1, l.UF);
    Campo(e, tcStr, "#1", "CepLocPre", 1, 8, 1, l.CEP);
  }
}

TNoXml TNFSeW_Conam::GerarReg30() {
  const TValores& v = NFSe().Servico.Valores;
  if (!(v.AliquotaPis > 0 || v.AliquotaCofins > 0 || v.AliquotaCsll > 0 || v.AliquotaInss > 0 ||
        v.AliquotaIr > 0))
    return nullptr;
  TNoXml e = CriarElemento("Reg30");
  const struct {
    const char* sigla;
    double aliquota, valor;
  } tributos[] = {{"PIS", v.AliquotaPis, v.ValorPis},
                  {"COFINS", v.AliquotaCofins, v.ValorCofins},
                  {"CSLL", v.AliquotaCsll, v.ValorCsll},
                  {"INSS", v.AliquotaInss, v.ValorInss},
                  {"IR", v.AliquotaIr, v.ValorIr}};
  for (const auto& t : tributos)
    if (t.aliquota > 0) Anexar(*e, GerarReg30Item(t.sigla, t.aliquota, t.valor));
  return e;
}

TNoXml TNFSeW_Conam::GerarReg30Item(const char* sigla, double aliquota, double valor) {
  const TtribFed& f = NFSe().Servico.Valores.tribFed;
  const std::string s = sigla;
  const bool pisCofins = s == "PIS" || s == "COFINS";
  TNoXml e = CriarElemento("Reg30Item");
  Campo(*e, tcStr, "#1", "TributoSigla", 1, 6, 1, s);
  if (pisCofins) Campo(*e, tcStr, "#1", "TributoCST", 1, 2, 1, CSTToStr(f.CST));
  // Both "nothing retained" codes (the model's default among them) are no retention.
  const bool naoRetido =
      f.tpRetPisCofins == trpcNaoRetido || f.tpRetPisCofins == trpiscofinscsllNaoRetido;
  Campo(*e, tcStr, "#1", "TributoIdRet", 1, 3, 1, naoRetido ? "NAO" : "SIM");
  double base = 0;
  if (pisCofins) base = f.vBCPisCofins;
  else if (s == "INSS") base = f.vBCPCP;
  else if (s == "IR" || s == "IRRF") base = f.vBCPIRRF;
  else if (s == "CSLL") base = f.vBCCSLL;
  if (pisCofins || base > 0) Campo(*e, tcDe2, "#1", "TributoBaseCalc", 1, 16, 1, base);
  Campo(*e, tcDe2, "#1", "TributoAliquota", 1, 5, 1, aliquota);
  Campo(*e, tcDe2, "#1", "TributoValor", 1, 16, 1, valor);
  ++QtdReg30;
  ValReg30 += valor;
  return e;
}

TNoXml TNFSeW_Conam::GerarReg40() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  // A country left unset (0) is Brazil: only a set foreign code makes a foreign party.
  const auto exterior = [](int pais) { return pais != 0 && pais != 1058; };
  const bool tomadorExterior = exterior(n.Tomador.Endereco.CodigoPais);
  if (!(s.Valores.DescontoIncondicionado > 0 || !s.InfAdicional.empty() || !s.CodigoCnae.empty() ||
        !s.CodigoAnexoCnae.empty() || !s.CodigoServicoNacional.empty() || !s.CodigoNBS.empty() ||
        n.IBSCBS.tpEnteGov != dfe::tcgNenhum || tomadorExterior))
    return nullptr;
  TNoXml e = CriarElemento("Reg40");
  const auto item = [&](const std::string& sigla, const std::string& conteudo) {
    Anexar(*e, GerarReg40Item(sigla, conteudo));
  };
  if (s.Valores.DescontoIncondicionado > 0)
    item("DESCINCOND", rtl::FormatFloat("0.00", s.Valores.DescontoIncondicionado, Virgula()));
  if (!s.InfAdicional.empty()) item("DADOSADICIONAIS", s.InfAdicional);
  if (!s.CodigoCnae.empty()) item("SRV_CNAE", s.CodigoCnae);
  if (!s.CodigoAnexoCnae.empty()) item("SRV_ANEXOSN", s.CodigoAnexoCnae);
  if (!s.CodigoServicoNacional.empty()) item("SRV_CTN", s.CodigoServicoNacional);
  if (!s.CodigoNBS.empty()) item("SRV_NBS", s.CodigoNBS);
  if (n.IBSCBS.tpEnteGov != dfe::tcgNenhum)
    item("TOM_TPENTGOV", dfe::TpEnteGovToStr(n.IBSCBS.tpEnteGov));
  if (tomadorExterior) {
    const TEndereco& t = n.Tomador.Endereco;
    item("TOMEXT_PAIS", CodigoPaisToSiglaPais(t.CodigoPais));
    item("TOMEXT_CODPOST", t.CEP);
    item("TOMEXT_CIDADE", t.xMunicipio);
    item("TOMEXT_ESTPROVREG", t.UF);
  }
  if (exterior(s.Endereco.CodigoPais)) {
    item("LOCPREEXT_CODPOST", s.Endereco.CEP);
    item("LOCPREEXT_CIDADE", s.Endereco.xMunicipio);
    item("LOCPREEXT_ESTPROVREG", s.Endereco.UF);
  }
  return e;
}

TNoXml TNFSeW_Conam::GerarReg40Item(const std::string& sigla, const std::string& conteudo) {
  TNoXml e = CriarElemento("Reg40Item");
  Campo(*e, tcStr, "#1", "SiglaCpoAdc", 1, 6, 1, sigla);
  Campo(*e, tcStr, "#1", "ConteudoCpoAdc", 1, 5, 1, conteudo);
  ++QtdReg40;
  return e;
}

TNoXml TNFSeW_Conam::GerarReg50() {
  const TNFSe& n = NFSe();
  if (n.IBSCBS.dest.xNome.empty() && n.ConstrucaoCivil.nCei.empty() && n.IBSCBS.imovel.cCIB.empty())
    return nullptr;
  TNoXml e = CriarElemento("Reg50");
  if (!n.IBSCBS.dest.xNome.empty()) Anexar(*e, GerarReg50Item(1));
  if (!n.ConstrucaoCivil.nCei.empty()) Anexar(*e, GerarReg50Item(2));
  if (!n.IBSCBS.imovel.cCIB.empty()) Anexar(*e, GerarReg50Item(3));
  return e;
}

TNoXml TNFSeW_Conam::GerarReg50Item(int tipo) {
  TNoXml e = CriarElemento("Reg50Item");
  Campo(*e, tcInt, "#1", "TipoEnd", 1, 1, 1, tipo);
  Anexar(*e, tipo == 1 ? GerarDestinatario() : tipo == 2 ? GerarObra() : GerarBensImovel());
  Anexar(*e, GerarEnderecoReg50());
  ++QtdReg50;
  return e;
}

TNoXml TNFSeW_Conam::GerarDestinatario() {
  const TDadosdaPessoa& d = NFSe().IBSCBS.dest;
  EnderecoReg50 = d.ender;
  TNoXml e = CriarElemento("Destinatario");
  std::string doc;
  for (const char c : rtl::Trim(d.CNPJCPF))
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) doc += c;
  std::string tipo;
  if (!d.NIF.empty()) {
    tipo = "E";
  } else if (!doc.empty()) {
    tipo = doc.size() <= 11 ? "F" : "J";
    doc = rtl::PadLeft(doc, doc.size() <= 11 ? 11 : 14, '0');
  }
  Campo(*e, tcStr, "#1", "DestTipPes", 1, 1, 1, tipo);
  if (tipo == "E") Campo(*e, tcStr, "#1", "DestNIF", 1, 40, 1, d.NIF);
  else if (!doc.empty()) Campo(*e, tcStr, "#1", "DestCpfCnpj", 0, 14, 1, doc);
  else Campo(*e, tcStr, "#1", "DestNaoNIF", 1, 1, 1, NaoNIFToStr(d.cNaoNIF));
  Campo(*e, tcStr, "#1", "DestNome", 1, 300, 1, d.xNome);
  return e;
}

TNoXml TNFSeW_Conam::GerarObra() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  TNoXml e = CriarElemento("Obra");
  Campo(*e, tcStr, "#1", "ObraIdLocal", 1, 1, 1, c.LocalConstrucao);
  Campo(*e, tcStr, "#1", "ObraDtInicio", 10, 10, 1, c.DataInicio > 0 ? DataBr(c.DataInicio) : "");
  // The layout names the site twice; both carry the same site code.
  Campo(*e, tcStr, "#1", "ObraIdLocal", 1, 20, 1, c.LocalConstrucao);
  Campo(*e, tcStr, "#1", "ObraCEICNO", 1, 30, 1, c.nCei);
  return e;
}

TNoXml TNFSeW_Conam::GerarBensImovel() {
  TNoXml e = CriarElemento("BensImov");
  Campo(*e, tcStr, "#1", "BensImobCIB", 1, 1, 1, NFSe().IBSCBS.imovel.cCIB);
  return e;
}

TNoXml TNFSeW_Conam::GerarEnderecoReg50() {
  const Tender& d = EnderecoReg50;
  TNoXml e = CriarElemento("Endereco");
  if (!d.endNac.CEP.empty()) {
    Campo(*e, tcStr, "#1", "EndCEP", 8, 8, 1, rtl::OnlyNumber(d.endNac.CEP));
  } else {
    Campo(*e, tcStr, "#1", "EndExtPais", 2, 2, 1, CodigoPaisToSiglaPais(d.endExt.cPais));
    Campo(*e, tcStr, "#1", "EndExtCodPost", 1, 11, 1, d.endExt.cEndPost);
    Campo(*e, tcStr, "#1", "EndExtCidade", 1, 60, 1, d.endExt.xCidade);
    Campo(*e, tcStr, "#1", "EndExtEstProvReg", 1, 60, 1, d.endExt.xEstProvReg);
  }
  Campo(*e, tcStr, "#1", "EndLog", 1, 255, 1, d.xLgr);
  Campo(*e, tcStr, "#1", "EndNum", 1, 60, 1, d.nro);
  Campo(*e, tcStr, "#1", "EndCompl", 1, 156, 0, d.xCpl);
  Campo(*e, tcStr, "#1", "EndBairro", 1, 60, 1, d.xBairro);
  return e;
}

TNoXml TNFSeW_Conam::GerarReg60RTC() {
  const TIBSCBSDPS& i = NFSe().IBSCBS;
  TNoXml e = CriarElemento("Reg60_RTC");
  Campo(*e, tcStr, "#1", "Finalidade", 1, 1, 1, finNFSeToStr(i.finNFSe));
  Campo(*e, tcStr, "#1", "IndConsFin", 1, 1, 1, i.indFinal == ifSim ? "SIM" : "NAO");
  Campo(*e, tcStr, "#1", "IndDest", 1, 1, 1,
        i.indDest == idTomadorAdquirenteDestinatarioIguais ? "SIM" : "NAO");
  Campo(*e, tcStr, "#1", "IndOpeOne", 1, 1, 1, i.IndOpeOne == dfe::tiSim ? "SIM" : "NAO");
  Campo(*e, tcStr, "#1", "IndCodOpe", 6, 6, 1, i.cIndOp);
  Campo(*e, tcDe2, "#1", "VlReeRepRes", 1, 15, 0, i.vlrReeRepRes);
  Anexar(*e, GerarIBSCBS());
  return e;
}

TNoXml TNFSeW_Conam::GerarIBSCBS() {
  const TgIBSCBS& g = NFSe().IBSCBS.valores.trib.gIBSCBS;
  TNoXml e = CriarElemento("gIBSCBS");
  Campo(*e, tcStr, "#1", "CST", 3, 3, 1, dfe::CSTIBSCBSToStr(g.CST));
  Campo(*e, tcStr, "#1", "CClassTrib", 6, 6, 1, g.cClassTrib);
  Campo(*e, tcStr, "#1", "CCodCredPres", 2, 2, 0, dfe::CCredPresToStr(g.cCredPres));
  if (g.gTribRegular.CSTReg != dfe::cstNenhum) Anexar(*e, GerarTribRegular());
  if (g.gDif.pDifUF != 0 || g.gDif.pDifMun != 0 || g.gDif.pDifCBS != 0)
    Anexar(*e, GerarDiferimento());
  return e;
}

TNoXml TNFSeW_Conam::GerarTribRegular() {
  const TgTribRegular& t = NFSe().IBSCBS.valores.trib.gIBSCBS.gTribRegular;
  TNoXml e = CriarElemento("gTribReg");
  Campo(*e, tcStr, "#1", "CST", 3, 3, 1, dfe::CSTIBSCBSToStr(t.CSTReg));
  Campo(*e, tcStr, "#1", "CClassTrib", 6, 6, 1, t.cClassTribReg);
  return e;
}

TNoXml TNFSeW_Conam::GerarDiferimento() {
  const TgDif& d = NFSe().IBSCBS.valores.trib.gIBSCBS.gDif;
  TNoXml e = CriarElemento("gDif");
  Campo(*e, tcDe2, "#1", "PDifUF", 1, 15, 1, d.pDifUF);
  Campo(*e, tcDe2, "#1", "PDifMun", 1, 15, 1, d.pDifMun);
  Campo(*e, tcDe2, "#1", "PDifCBS", 1, 15, 1, d.pDifCBS);
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

rtl::TDateTime TNFSeR_Conam::DataBR(const TRUViXmlNode* no, const char* nome) const {
  const std::string t = Texto(no, nome);
  return t == "/  /" ? 0 : DataHoraBrasil(t);
}

bool TNFSeR_Conam::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  // A stored RPS is its own record; a returned note sits under Reg20 (or CompNfse).
  const bool registro = raiz.LocalName() == "Reg20Item";
  if (registro) tpXML = txmlRPS;
  else if (Filho(&raiz, "Reg20Item") != nullptr || Filho(&raiz, "CompNfse") != nullptr)
    tpXML = txmlNFSe;
  else
    tpXML = Arquivo().find("Reg20Item") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  if (tpXML == txmlNFSe) LerXmlNfse(raiz);
  else if (registro) LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return true;
}

void TNFSeR_Conam::LerReg30(const TRUViXmlNode* registro) {
  TValores& v = NFSe().Servico.Valores;
  for (const TRUViXmlNode* item : Filhos(Filho(registro, "Reg30"), "Reg30Item")) {
    const std::string sigla = Texto(item, "TributoSigla");
    const double aliquota = Decimal(item, "TributoAliquota");
    const double valor = Decimal(item, "TributoValor");
    if (sigla == "IR") v.AliquotaIr = aliquota, v.ValorIr = valor;
    else if (sigla == "PIS") v.AliquotaPis = aliquota, v.ValorPis = valor;
    else if (sigla == "COFINS") v.AliquotaCofins = aliquota, v.ValorCofins = valor;
    else if (sigla == "CSLL") v.AliquotaCsll = aliquota, v.ValorCsll = valor;
    else if (sigla == "INSS") v.AliquotaInss = aliquota, v.ValorInss = valor;
  }
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

void TNFSeR_Conam::LerXmlRps(const TRUViXmlNode& r) {
  TNFSe& n = NFSe();
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  n.IdentificacaoRps.Tipo = Texto(&r, "TipoNFS") == "RPS" ? trRPS : trNFConjugada;
  n.IdentificacaoRps.Numero = Texto(&r, "NumRps");
  n.IdentificacaoRps.Serie = Texto(&r, "SerRps");
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  n.DataEmissaoRps = DataBR(&r, "DtEmi");
  n.DataEmissao = n.DataEmissaoRps;
  s.ItemListaServico = Texto(&r, "CodSrv");
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  s.Discriminacao = ComQuebras(Texto(&r, "DiscrSrv"));
  v.ValorServicos = Decimal(&r, "VlNFS");
  v.ValorDeducoes = Decimal(&r, "VlDed");
  v.JustificativaDeducao = ComQuebras(Texto(&r, "DiscrDed"));
  v.BaseCalculo = Decimal(&r, "VlBasCalc");
  v.Aliquota = Decimal(&r, "AlqIss");
  v.ValorIss = Decimal(&r, "VlIss");
  v.ValorIssRetido = Decimal(&r, "VlIssRet");
  v.IssRetido = Texto(&r, "RetFonte") == "SIM" ? stRetencao : stNormal;
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(&r, "CpfCnpTom");
  t.RazaoSocial = Texto(&r, "RazSocTom");
  t.Endereco.TipoLogradouro = Texto(&r, "TipoLogtom");
  t.Endereco.Endereco = Texto(&r, "LogTom");
  t.Endereco.Numero = Texto(&r, "NumEndTom");
  t.Endereco.Complemento = Texto(&r, "ComplEndTom");
  t.Endereco.Bairro = Texto(&r, "BairroTom");
  t.Endereco.xMunicipio = Texto(&r, "MunTom");
  t.Endereco.UF = Texto(&r, "SiglaUFTom");
  t.Endereco.CEP = Texto(&r, "CepTom");
  t.Contato.Telefone = Texto(&r, "Telefone");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(&r, "InscricaoMunicipal");
  t.Contato.Email = Texto(&r, "Email1");
  LerReg30(&r);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Conam::LerXmlNfse(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  n.SituacaoNfse = snNormal;
  const TRUViXmlNode* r = Filho(&raiz, "Reg20Item");
  if (r == nullptr) r = Filho(&raiz, "CompNfse");
  if (r == nullptr) return;
  n.Numero = Texto(r, "NumNf");
  n.SeriePrestacao = Texto(r, "SerNf");
  if (Texto(r, "SitNf") == "2") n.SituacaoNfse = snCancelado;
  n.MotivoCancelamento = Texto(r, "MotivoCncNf");
  const char* campoData = Texto(r, "DtEmi").empty() ? "DtEmiNf" : "DtEmi";
  if (!Texto(r, campoData).empty()) {
    n.DataEmissao = DataBR(r, campoData);
    n.Competencia = n.DataEmissao;
  }
  n.DataEmissaoRps = DataBR(r, "DtEmiRps");
  n.dhRecebimento = DataBR(r, "DtHrGerNf");
  if (n.dhRecebimento == 0) n.dhRecebimento = rtl::Now();
  n.IdentificacaoRps.Numero = Texto(r, "NumRps");
  n.IdentificacaoRps.Serie = Texto(r, "SerRps");
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  n.CodigoVerificacao = Texto(r, "CodVernf");
  n.OptanteSimplesNacional = Texto(r, "TipoTribPre") == "SN" ? snSim : snNao;
  n.DataOptanteSimplesNacional = DataBR(r, "DtAdeSN");

  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(r, "RazSocPre");
  p.IdentificacaoPrestador.CpfCnpj = Texto(r, "CpfCnpjPre");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(r, "IEPr");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, "CodCadBic");
  p.Endereco.Endereco = Texto(r, "LogPre");
  p.Endereco.Numero = Texto(r, "NumEndPre");
  p.Endereco.Bairro = Texto(r, "BairroPre");
  p.Endereco.Complemento = Texto(r, "ComplEndPre");
  p.Endereco.xMunicipio = Texto(r, "MunPre");
  p.Endereco.CEP = Texto(r, "CepPre");
  p.Endereco.UF = Texto(r, "SiglaUFPre");

  TDadosServico& s = n.Servico;
  s.Discriminacao = ComQuebras(Texto(r, "DiscrSrv"));
  s.ItemListaServico = Texto(r, "CodSrv");
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);

  // The municipality's net amount is the note's amount less the ISS the taker retained.
  TValores& v = s.Valores;
  const double retido = Decimal(r, "VlIssRet");
  TValoresNfse& vn = n.ValoresNfse;
  vn.ValorLiquidoNfse = Decimal(r, "VlNFS") - (retido > 0 ? retido : 0);
  vn.BaseCalculo = Decimal(r, "VlBasCalc");
  vn.Aliquota = Decimal(r, "AlqIss");
  vn.ValorIss = Decimal(r, "VlIss");
  v.ValorServicos = vn.ValorLiquidoNfse;
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
  v.ValorIssRetido = retido;
  if (retido > 0) {
    v.IssRetido = stRetencao;
    v.ValorIss = 0;
  } else {
    v.IssRetido = stNormal;
    v.ValorIss = vn.ValorIss;
  }
  v.ValorDeducoes = Decimal(r, "VlDed");
  v.JustificativaDeducao = Texto(r, "DiscrDed");

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(r, "RazSocTom");
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "CpfCnpjTom");
  t.Endereco.Endereco = Texto(r, "LogTom");
  t.Endereco.Numero = Texto(r, "NumEndTom");
  t.Endereco.Complemento = Texto(r, "ComplEndTom");
  t.Endereco.Bairro = Texto(r, "BairroTom");
  t.Endereco.xMunicipio = Texto(r, "MunTom");
  t.Endereco.UF = Texto(r, "SiglaUFTom");
  t.Endereco.CEP = Texto(r, "CepTom");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerReg30(r);
  LerCampoLink();
}

bool TNFSeR_Conam::LerIni() {
  rtl::TMemIniFile ini;
  CarregarIni(ini);
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  const std::string& quebra = p.GetConfigGeral().QuebradeLinha;
  bool ok = false;
  FpTipoXML = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  const bool ehNFSe = FpTipoXML == "NFSE";
  tpXML = ehNFSe ? txmlNFSe : txmlRPS;
  n.tpXML = tpXML;
  TValores& v = n.Servico.Valores;

  if (const ini::TSecao s(ini, "IdentificacaoNFSe"); s.Existe()) {
    n.LogradouLocalPrestacaoServico = s.S("LogradouLocalPrestacaoServico", "1") == "2"
                                          ? llpPrestador
                                          : llpTomador;
    if (ehNFSe) {
      n.Numero = s.S("Numero");
      n.SeriePrestacao = s.S("SeriePrestacao");
      n.SituacaoNfse = StrToStatusNFSe(ok, s.S("StatusNFSe"));
      n.MotivoCancelamento = s.S("MotivoCancelamento");
      n.DataEmissao = s.D("DataEmissao");
      n.Competencia = s.D("Competencia");
      n.dhRecebimento = s.D("dhRecebimento");
      n.CodigoVerificacao = s.S("CodigoVerificacao");
    }
  }
  if (const ini::TSecao s(ini, "IdentificacaoRps"); s.Existe()) {
    n.IdentificacaoRps.Numero = s.S("Numero", "0");
    n.IdentificacaoRps.Serie = s.S("Serie", "0");
    s.DSeTiver("DataEmissao", n.DataEmissao);
    n.DataEmissaoRps = s.S("DataEmissaoRps").empty() ? n.DataEmissao : s.D("DataEmissaoRps");
    if (ehNFSe) n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  }
  if (const ini::TSecao s(ini, "Servico"); s.Existe()) {
    TDadosServico& sv = n.Servico;
    sv.ItemListaServico = s.S("ItemListaServico");
    sv.Discriminacao = Trocar(s.S("Discriminacao"), quebra, "\r\n");
    sv.CodigoCnae = s.S("CodigoCnae");
    sv.CodigoAnexoCnae = s.S("CodigoAnexoSN");
    sv.CodigoServicoNacional = s.S("CodigoCTN", s.S("CodigoServicoNacional"));
    sv.CodigoNBS = s.S("CodigoNBS");
    sv.InfAdicional = s.S("InfAdicional");
    TEndereco& e = sv.Endereco;
    e.TipoLogradouro = s.S("TipoLogradouro");
    e.Endereco = s.S("Logradouro");
    e.Numero = s.S("Numero");
    e.Bairro = s.S("Bairro");
    e.Complemento = s.S("Complemento");
    e.CEP = s.S("CEP");
    e.CodigoPais = s.I("CodigoPais", 1058);
    e.UF = s.S("UF");
    e.xPais = s.S("xPais", "BRASIL");
    e.CodigoMunicipio = s.S("CodigoMunicipio");
    e.xMunicipio = s.S("xMunicipio");
    if (e.xMunicipio.empty()) {
      std::string uf;
      e.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf);
    }
    if (ehNFSe) sv.xItemListaServico = s.S("xItemListaServico");
  }
  if (const ini::TSecao s(ini, "Valores"); s.Existe()) {
    v.ValorServicos = s.N("ValorServicos");
    v.ValorDeducoes = s.N("ValorDeducoes");
    v.JustificativaDeducao = s.S("JustificativaDeducao");
    v.BaseCalculo = s.N("BaseCalculo");
    v.Aliquota = s.N("Aliquota");
    v.ValorIss = s.N("ValorIss");
    v.ValorIssRetido = s.N("ValorIssRetido");
    v.ValorPis = s.N("ValorPis");
    v.AliquotaPis = s.N("AliquotaPis");
    v.ValorCofins = s.N("ValorCofins");
    v.AliquotaCofins = s.N("AliquotaCofins");
    v.ValorCsll = s.N("ValorCsll");
    v.AliquotaCsll = s.N("AliquotaCsll");
    v.ValorInss = s.N("ValorInss");
    v.AliquotaInss = s.N("AliquotaInss");
    v.ValorIr = s.N("ValorIr");
    v.AliquotaIr = s.N("AliquotaIr");
    v.DescontoIncondicionado = s.N("DescontoIncondicionado");
    if (ehNFSe) {
      v.IssRetido = v.ValorIssRetido > 0 ? stRetencao : stNormal;
      if (v.IssRetido == stRetencao) v.ValorIss = 0;
    }
  }
  if (const ini::TSecao s(ini, "Tomador"); s.Existe()) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = s.S("CNPJCPF");
    t.IdentificacaoTomador.InscricaoMunicipal = s.S("InscricaoMunicipal");
    t.IdentificacaoTomador.InscricaoEstadual = s.S("InscricaoEstadual");
    t.RazaoSocial = s.S("RazaoSocial");
    t.Endereco.TipoLogradouro = s.S("TipoLogradouro");
    t.Endereco.Endereco = s.S("Logradouro");
    t.Endereco.Numero = s.S("Numero");
    t.Endereco.Complemento = s.S("Complemento");
    t.Endereco.Bairro = s.S("Bairro");
    t.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
    t.Endereco.xMunicipio = s.S("xMunicipio");
    t.Endereco.UF = s.S("UF");
    t.Endereco.CodigoPais = s.I("CodigoPais", 0);
    t.Endereco.CEP = s.S("CEP");
    t.Endereco.xPais = s.S("xPais");
    t.Contato.Telefone = s.S("Telefone");
    t.Contato.Email = s.S("Email");
  }
  if (const ini::TSecao s(ini, "Prestador"); s.Existe()) {
    TDadosPrestador& pr = n.Prestador;
    pr.Endereco.xMunicipio = s.S("xMunicipio");
    pr.Endereco.UF = s.S("UF");
    pr.Endereco.TipoLogradouro = s.S("TipoLogradouro");
    pr.Endereco.Endereco = s.S("Logradouro");
    pr.Endereco.Numero = s.S("Numero");
    pr.Endereco.Complemento = s.S("Complemento");
    pr.Endereco.Bairro = s.S("Bairro");
    pr.Endereco.CEP = s.S("CEP");
    n.OptanteSimplesNacional = p.StrToSimNao(ok, s.S("OptanteSN", "1"));
    n.DataOptanteSimplesNacional = s.D("DataOptanteSimplesNacional");
    if (ehNFSe) {
      pr.RazaoSocial = s.S("RazaoSocial");
      pr.IdentificacaoPrestador.CpfCnpj = s.S("CNPJ");
      pr.IdentificacaoPrestador.InscricaoMunicipal = s.S("InscricaoMunicipal");
      pr.IdentificacaoPrestador.InscricaoEstadual = s.S("InscricaoEstadual");
      if (!s.S("Numero").empty()) n.Numero = s.S("Numero");
      if (!s.S("CodigoVerificacao").empty()) n.CodigoVerificacao = s.S("CodigoVerificacao");
      if (!s.S("StatusNFSe").empty()) n.SituacaoNfse = StrToStatusNFSe(ok, s.S("StatusNFSe"));
      if (!s.S("MotivoCancelamento").empty()) n.MotivoCancelamento = s.S("MotivoCancelamento");
    }
  }
  for (int i = 1;; ++i) {
    const std::string email = ini.ReadString("Email" + std::to_string(i), "emailCC", "");
    if (email.empty() || email == "FIM") break;
    n.email.New().emailCC = email;
  }
  if (ehNFSe) {
    if (const ini::TSecao s(ini, "ValoresNFSe"); s.Existe()) {
      TValoresNfse& vn = n.ValoresNfse;
      vn.ValorLiquidoNfse = s.N("ValorLiquidoNfse");
      if (v.ValorIssRetido > 0) vn.ValorLiquidoNfse -= v.ValorIssRetido;
      vn.BaseCalculo = s.N("BaseCalculo");
      vn.Aliquota = s.N("Aliquota");
      vn.ValorIss = s.N("ValorIss");
      v.ValorServicos = vn.ValorLiquidoNfse;
      v.BaseCalculo = vn.BaseCalculo;
      v.Aliquota = vn.Aliquota;
    }
  }
  if (const ini::TSecao s(ini, "tribFederal"); s.Existe()) {
    TtribFed& f = v.tribFed;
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
    f.vBCPCP = s.N("vBCPCP");
    f.vBCPIRRF = s.N("vBCPIRRF");
    f.vBCCSLL = s.N("vBCCSLL");
  }
  if (ehNFSe) {
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // The retained amount read from the INI stays: a retained note keeps ValorIss at 0.
    if (v.IssRetido == stNormal) v.ValorIssRetido = 0;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  } else {
    LerIniIBSCBSDPS(ini, n.IBSCBS);
  }
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceConam::Operacao(const std::string& nome, const std::string& corpo,
                                                const TListaTextos& resposta) {
  return Executar("NFeaction/AWS_NFE." + nome,
                  "<nfe:ws_nfe." + nome + ">" + corpo + "</nfe:ws_nfe." + nome + ">", resposta,
                  {kNsConam});
}

std::string TRUViNFSeXWebserviceConam::Recepcionar(const std::string&, const std::string& m) {
  SetMsgOrig(m);
  return Operacao("PROCESSARPS", m, {"Sdt_processarpsout"});
}

std::string TRUViNFSeXWebserviceConam::ConsultarSituacao(const std::string&,
                                                         const std::string& m) {
  SetMsgOrig(m);
  return Operacao("CONSULTAPROTOCOLO", m, {"Sdt_consultaprotocoloout"});
}

std::string TRUViNFSeXWebserviceConam::ConsultarLote(const std::string&, const std::string& m) {
  SetMsgOrig(m);
  return Operacao("CONSULTANOTASPROTOCOLO", m, {"Sdt_consultanotasprotocoloout"});
}

std::string TRUViNFSeXWebserviceConam::ConsultarLinkNFSe(const std::string&,
                                                         const std::string& m) {
  SetMsgOrig(m);
  // Escaped in full, so a value's own "&amp;" stays what it was.
  return Operacao("IMPRESSAOLINKNFSE", "<Xml_entrada>" + EscaparValorXml(m) + "</Xml_entrada>",
                  {"Xml_saida", "SDT_IMPRESSAO_OUT"});
}

std::string TRUViNFSeXWebserviceConam::Cancelar(const std::string&, const std::string& m) {
  SetMsgOrig(m);
  return Operacao("CANCELANOTAELETRONICA", m, {"Sdt_retornocancelanfe"});
}

std::string TRUViNFSeXWebserviceConam::TratarXmlRetornado(const std::string& aXML) {
  return dfe::RemoverPrefixosPadrao(
      LimparRetornoProprio(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML), true));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderConam::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\\\";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = true;
  s.ConsultarSituacao = true;
  s.ConsultarLote = true;
  s.ConsultarRps = true;
  s.ConsultarLinkNfse = true;
  s.CancelarNfse = true;
  g.ElementosSecretos = {"CodigoContribuinte"};
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderConam::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Conam>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderConam::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Conam>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderConam::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceConam>(Owner(), metodo, URLObrigatoria(metodo),
                                                     "POST", "text/xml");
}

std::string TRUViNFSeProviderConam::PrepararRpsParaLote(const std::string& xml) {
  return "<Reg20Item>" + ConteudoDoElemento(xml, "Reg20Item") + "</Reg20Item>";
}

bool TRUViNFSeProviderConam::VerificarLogin(TNFSeWebserviceResponse& r) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (e.WSUser.empty()) {
    AdicionarErro(r, "X119", "Emitente.WSUser não informado.");
    return false;
  }
  if (e.WSSenha.empty()) {
    AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
    return false;
  }
  return true;
}

std::string TRUViNFSeProviderConam::Login(const std::string& extra) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<Login><CodigoUsuario>" + EscaparValorXml(e.WSUser) +
         "</CodigoUsuario><CodigoContribuinte>" + EscaparValorXml(e.WSSenha) +
         "</CodigoContribuinte>" + extra + "</Login>";
}

void TRUViNFSeProviderConam::PrepararEmitir(TNFSeEmiteResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int total = notas.Count();
  if (total < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (total > r.MaxRps)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                      " RPS) excedido. Quantidade atual: " + std::to_string(total));
  if (r.Erros.Count() > 0) return;

  const TConfigAssinar& a = ConfigAssinar();
  std::string registros;
  for (int i = 0; i < total; ++i) registros += RpsParaLote(notas.Items(i), a.Rps || a.RpsGerarNFSe, "");

  const TNFSe& primeira = notas.Items(0).NFSe();
  rtl::TDateTime inicio = primeira.DataEmissao, fim = primeira.DataEmissao;
  int qtdReg30 = 0, qtdReg40 = 0, qtdReg50 = 0;
  double servicos = 0, iss = 0, deducoes = 0, issRetido = 0, tributos = 0;
  for (int i = 0; i < total; ++i) {
    const TNFSe& n = notas.Items(i).NFSe();
    const TValores& v = n.Servico.Valores;
    inicio = std::min(inicio, n.DataEmissao);
    fim = std::max(fim, n.DataEmissao);
    for (const double aliquota :
         {v.AliquotaPis, v.AliquotaCofins, v.AliquotaCsll, v.AliquotaInss, v.AliquotaIr})
      if (aliquota > 0) ++qtdReg30;
    servicos += v.ValorServicos;
    iss += v.ValorIss;
    deducoes += v.ValorDeducoes;
    issRetido += v.ValorIssRetido;
    tributos += v.ValorIr + v.ValorCofins + v.ValorPis + v.ValorInss + v.ValorCsll;
    qtdReg40 += n.QtdReg40;
    qtdReg50 += n.QtdReg50;
  }
  if (!VerificarLogin(r)) return;
  registros = SubstituirQuebraDeLinha(registros, "");

  std::string tributacao;
  if (primeira.OptanteSimplesNacional == snSim) {
    const TValores& v = primeira.Servico.Valores;
    tributacao = "<TipoTrib>4</TipoTrib><DtAdeSN>" + DataBr(primeira.DataOptanteSimplesNacional) +
                 "</DtAdeSN><AlqIssSN_IP>" + Valor(v.Aliquota) + "</AlqIssSN_IP><RegApTribSN>" +
                 RegimeApuracaoSNToStr(primeira.RegimeApuracaoSN) + "</RegApTribSN><TribTpSusp>" +
                 tpSuspToStr(v.tribMun.tpSusp) + "</TribTpSusp><TribProcSusp>" +
                 EscaparValorXml(v.tribMun.nProcesso) + "</TribProcSusp>";
  } else {
    switch (primeira.Servico.ExigibilidadeISS) {
      case exiExigivel: tributacao = "<TipoTrib>1</TipoTrib>"; break;
      case exiNaoIncidencia:
      case exiIsencao:
      case exiImunidade: tributacao = "<TipoTrib>2</TipoTrib>"; break;
      case exiSuspensaDecisaoJudicial:
      case exiSuspensaProcessoAdministrativo: tributacao = "<TipoTrib>3</TipoTrib>"; break;
      case exiExportacao: tributacao = "<TipoTrib>5</TipoTrib>"; break;
      default: break;
    }
  }
  const std::string totais =
      "<Reg90><QtdRegNormal>" + std::to_string(total) + "</QtdRegNormal><ValorNFS>" +
      Valor(servicos) + "</ValorNFS><ValorISS>" + Valor(iss) + "</ValorISS><ValorDed>" +
      Valor(deducoes) + "</ValorDed><ValorIssRetTom>" + Valor(issRetido) +
      "</ValorIssRetTom><QtdReg30>" + std::to_string(qtdReg30) + "</QtdReg30><ValorTributos>" +
      Valor(tributos) + "</ValorTributos><QtdReg40>" + std::to_string(qtdReg40) +
      "</QtdReg40><QtdReg50>" + std::to_string(qtdReg50) + "</QtdReg50></Reg90>";
  r.ArquivoEnvio = "<Sdt_processarpsin>" + Login() + "<SDTRPS><Ano>" +
                   rtl::FormatDateTime("yyyy", inicio) + "</Ano><Mes>" +
                   rtl::FormatDateTime("mm", inicio) + "</Mes><CPFCNPJ>" +
                   EscaparValorXml(Owner().Configuracoes().Geral().Emitente().CNPJ) +
                   "</CPFCNPJ><DTIni>" + DataBr(inicio) + "</DTIni><DTFin>" + DataBr(fim) +
                   "</DTFin>" + tributacao + "<Versao>4.00</Versao><Reg20>" + registros +
                   "</Reg20>" + totais + "</SDTRPS></Sdt_processarpsin>";
}

void TRUViNFSeProviderConam::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                 TNFSeWebserviceResponse& r, const std::string&,
                                                 const std::string&) {
  const TRUViXmlNode* lista = Filho(raiz, "Messages");
  if (lista == nullptr) lista = raiz;
  for (const TRUViXmlNode* m : Filhos(lista, "Message")) {
    const std::string id = abrasf::Texto(m, "Id");
    const std::string descricao = abrasf::Texto(m, "Description");
    if (id == "OK" || id == "EXITO") continue;
    TNFSeEventoCollection& destino = id == "Arquivo Aceito" ? r.Alertas : r.Erros;
    TNFSeEventoCollectionItem& e = destino.New();
    e.Codigo = id;
    e.Descricao = descricao;
  }
}

void TRUViNFSeProviderConam::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    r.Protocolo = abrasf::Texto(&raiz, "Protocolo");
  });
}

void TRUViNFSeProviderConam::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  if (r.Protocolo.empty()) return AdicionarErro(r, "X101", "Número do Protocolo não informado.");
  if (!VerificarLogin(r)) return;
  r.ArquivoEnvio = "<Sdt_consultaprotocoloin><Protocolo>" + EscaparValorXml(r.Protocolo) +
                   "</Protocolo>" + Login() + "</Sdt_consultaprotocoloin>";
}

void TRUViNFSeProviderConam::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    r.Protocolo = abrasf::Texto(&raiz, "PrtCSerRps");
    r.Situacao = abrasf::Texto(&raiz, "PrtXSts");
    bool ok = false;
    const TSituacaoLoteRps s = StrToSituacaoLoteRps(ok, r.Situacao);
    r.DescSituacao = ok ? SituacaoLoteRpsToDescr(s) : "";
  });
}

void TRUViNFSeProviderConam::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return AdicionarErro(r, "X101", "Número do Protocolo não informado.");
  if (!VerificarLogin(r)) return;
  r.ArquivoEnvio = "<Sdt_consultanotasprotocoloin><Protocolo>" + EscaparValorXml(r.Protocolo) +
                   "</Protocolo>" + Login() + "</Sdt_consultanotasprotocoloin>";
}

void TRUViNFSeProviderConam::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    const TRUViXmlNode* xmlNotas = Filho(&raiz, "XML_Notas");
    if (xmlNotas == nullptr) return;
    const TRUViXmlNode* reg20 = Filho(xmlNotas, "Reg20");
    if (reg20 == nullptr) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* item : Filhos(reg20, "Reg20Item")) {
      TNotaFiscal& nota =
          CarregarNFSeRetornada(Owner().NotasFiscais().FindByRps(abrasf::Texto(item, "NumRps")),
                                "<Reg20>" + item->OuterXml() + "</Reg20>");
      const TNFSe& n = nota.NFSe();
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = n.Numero;
      resumo.SerieNota = n.SeriePrestacao;
      resumo.NumeroRps = n.IdentificacaoRps.Numero;
      resumo.SerieRps = n.IdentificacaoRps.Serie;
      resumo.Data = n.DataEmissao;
      resumo.Link = n.Link;
      resumo.CodigoVerificacao = n.CodigoVerificacao;
      resumo.Situacao = StatusNFSeToStr(n.SituacaoNfse);
      SalvarArquivoNFSe(nota);
    }
  });
}

void TRUViNFSeProviderConam::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  const TInfConsultaLinkNFSe& i = r.InfConsultaLinkNFSe;
  if (i.Competencia == 0) return AdicionarErro(r, "X131", "Data de Competencia não informada.");
  if (i.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (i.SerieNFSe.empty()) return AdicionarErro(r, "X112", "Série da NFSe não informada.");
  if (i.NumeroRps == 0) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (i.SerieRps.empty()) return AdicionarErro(r, "X103", "Série do Rps não informada.");
  if (!VerificarLogin(r)) return;
  r.ArquivoEnvio = "<SDT_IMPRESSAO_IN>" + Login("<Versao>4.00</Versao>") +
                   "<Nota><Competencia_Mes>" + rtl::FormatDateTime("m", i.Competencia) +
                   "</Competencia_Mes><Competencia_Ano>" + rtl::FormatDateTime("yyyy", i.Competencia) +
                   "</Competencia_Ano><RPS_Serie>" + EscaparValorXml(i.SerieRps) +
                   "</RPS_Serie><RPS_Numero>" + std::to_string(i.NumeroRps) +
                   "</RPS_Numero><Nota_Serie>" + EscaparValorXml(i.SerieNFSe) +
                   "</Nota_Serie><Nota_Numero>" + EscaparValorXml(i.NumeroNFSe) +
                   "</Nota_Numero></Nota></SDT_IMPRESSAO_IN>";
}

void TRUViNFSeProviderConam::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    r.Sucesso = rtl::SameText(abrasf::Texto(&raiz, "Sucesso"), "true");
    if (!r.Sucesso) return LerMensagensRetorno(&raiz, r, "", "");
    const std::vector<TRUViXmlNode*> notas = Filhos(Filho(&raiz, "Lista_Notas"), "Nota");
    if (notas.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    r.Link = rtl::StringReplace(abrasf::Texto(notas.front(), "LinkImpressao"), "&amp;", "&",
                                rtl::rfReplaceAll);
  });
}

void TRUViNFSeProviderConam::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento;
  if (i.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (i.SerieNFSe.empty()) return AdicionarErro(r, "X112", "Série da NFSe não informada.");
  if (i.NumeroRps == 0) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (i.SerieRps.empty()) return AdicionarErro(r, "X103", "Série do Rps não informada.");
  if (i.ValorNFSe == 0) return AdicionarErro(r, "X113", "Valor da NFSe não informado.");
  if (i.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  if (!VerificarLogin(r)) return;
  r.ArquivoEnvio = "<Sdt_cancelanfe>" + Login() + "<Nota><SerieNota>" +
                   EscaparValorXml(i.SerieNFSe) + "</SerieNota><NumeroNota>" +
                   EscaparValorXml(i.NumeroNFSe) + "</NumeroNota><SerieRPS>" +
                   EscaparValorXml(i.SerieRps) + "</SerieRPS><NumeroRps>" +
                   std::to_string(i.NumeroRps) + "</NumeroRps><ValorNota>" +
                   rtl::FormatFloat("#.00", i.ValorNFSe, Ponto()) +
                   "</ValorNota><MotivoCancelamento>" + EscaparValorXml(i.MotCancelamento) +
                   "</MotivoCancelamento><PodeCancelarGuia>S</PodeCancelarGuia>"
                   "<ReaproveitaNumRPS>N</ReaproveitaNumRPS></Nota></Sdt_cancelanfe>";
}

void TRUViNFSeProviderConam::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    r.Protocolo = abrasf::Texto(&raiz, "PrtCSerRps");
  });
}

std::string TRUViNFSeProviderConam::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  return TextoDoPar(kConamSituacaoLote, t);
}

TSituacaoLoteRps TRUViNFSeProviderConam::StrToSituacaoLoteRps(bool& ok, const std::string& s) {
  return ValorDoPar(ok, s, kConamSituacaoLote);
}

std::string TRUViNFSeProviderConam::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  switch (t) {
    case sLoteNaoProcessado: return "Aguardando Processamento";
    case sLoteEmProcessamento: return "Em Processamento";
    case sLoteProcessadoErro: return "Lote Processado com Erro";
    case sLoteProcessadoAviso: return "Lote Processado com Aviso";
    case sLoteProcessadoSucesso: return "Lote Processado com Sucesso";
    default: return "";
  }
}

}  // namespace nfse
