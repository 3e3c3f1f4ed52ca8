#include "fiscal/sat/cfe_canc.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor_arvore.h"
#include "fiscal/sat/cfe_r_internal.h"
#include "fiscal/sat/cfe_w_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace sat {

using dfe::tcDatCFe;
using dfe::tcDe2;
using dfe::tcEsp;
using dfe::tcHorCFe;
using dfe::tcInt;
using dfe::tcStr;
using dfe::tcStrOrig;

// --- TCFeCanc --------------------------------------------------------------------------------

TCFeCanc::TCFeCanc() { Clear(); }
TCFeCanc::~TCFeCanc() = default;

void TCFeCanc::Clear() {
  infCFe = TInfCFeCanc();
  ide.cUF = ide.modelo = ide.nserieSAT = ide.numeroCaixa = 0;
  ide.CNPJ.clear();
  ide.signAC.clear();
  Emit = TEmitCanc();
  ClearSessao();
}

void TCFeCanc::ClearSessao() {
  xmlOriginal_.clear();
  NomeArquivo.clear();
  ide.cNF = ide.nCFe = ide.cDV = 0;
  ide.SetMomento(0);
  ide.assinaturaQRCODE.clear();
  Dest.CNPJCPF.clear();
  Total.vCFe = Currency();
  InfAdic.obsFisco.Clear();
  signature.Clear();
}

std::string TCFeCanc::AsXMLString() {
  if (!xmlOriginal_.empty()) return xmlOriginal_;
  return GerarXML(false);
}

std::string TCFeCanc::GerarXML(bool apenasTagsAplicacao) {
  TCFeCancW w(*this);
  w.Gerador().Opcoes().RetirarAcentos = RetirarAcentos;
  w.Gerador().Opcoes().RetirarEspacos = RetirarEspacos;
  w.Gerador().Opcoes().IdentarXML = IdentarXML;
  w.Gerador().Opcoes().TamanhoIdentacao = TamanhoIdentacao;
  w.GerarXml(apenasTagsAplicacao);
  xmlOriginal_ = TextoUTF8(w.Gerador().ArquivoFormatoXML());
  return xmlOriginal_;
}

void TCFeCanc::SetXMLString(const std::string& valor) {
  TCFeCancR r(*this);
  r.Leitor().SetArquivo(TextoDeDocumento(valor));
  detail::LerRestaurandoEmFalha(xmlOriginal_, NomeArquivo, [&] { r.LerXml(); });
  xmlOriginal_ = valor;
}

bool TCFeCanc::LoadFromFile(const std::string& arquivo) {
  SetXMLString(LerArquivoDocumento(arquivo));
  NomeArquivo = arquivo;
  return true;
}

bool TCFeCanc::SaveToFile(const std::string& arquivo) {
  rtl::WriteFileBytes(arquivo, AsXMLString());
  NomeArquivo = arquivo;
  return true;
}

// --- TCFeCancW -------------------------------------------------------------------------------

TCFeCancW::TCFeCancW(TCFeCanc& canc) : gerador_(std::make_unique<dfe::TGerador>()), canc_(canc) {
  gerador_->SetIgnorarTagNivel("|?xml version|CFeCanc xmlns|infCFe versao|obsCont|obsFisco|");
}

TCFeCancW::~TCFeCancW() = default;

std::string TCFeCancW::ObterNomeArquivo() const {
  return rtl::OnlyNumber(canc_.infCFe.ID) + "-can-cfe.xml";
}

bool TCFeCancW::GerarXml(bool apenasTagsAplicacao) {
  dfe::TGerador& g = *gerador_;
  const TCFeCanc& c = canc_;
  const bool completo = !apenasTagsAplicacao;
  const Currency versao(c.infCFe.versao);
  g.LayoutArquivoTXT().Clear();
  g.wTexto("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  if (g.Opcoes().IdentarXML) g.wTexto("\r\n");

  g.wGrupo("CFeCanc");
  std::string infCFe = "infCFe";
  if (completo) {
    infCFe += " versao=\"" + detail::VersaoTexto(versao) + "\"";
    infCFe += " Id=\"" + EscaparAtributo(detail::IdDocumento(c.infCFe.ID)) + "\"";
  }
  infCFe += " chCanc=\"" + EscaparAtributo(c.infCFe.chCanc) + "\"";
  g.wGrupo(infCFe);
  if (completo) {
    g.wCampo(tcDatCFe, "A07", "dEmi", 8, 8, 0, c.infCFe.dEmi(), "Data de emissão");
    g.wCampo(tcHorCFe, "A08", "hEmi", 6, 6, 0, c.infCFe.hEmi(), "Hora de emissão");
  }

  g.wGrupo("ide", "B01");
  if (completo) {
    g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, c.ide.cUF, "Código IBGE da UF");
    g.wCampo(tcInt, "B03", "cNF", 6, 6, 1, c.ide.cNF, "Código do Documento Fiscal");
    g.wCampo(tcInt, "B04", "mod", 2, 2, 1, c.ide.modelo, "Modelo do Documento Fiscal");
    g.wCampo(tcInt, "B05", "nserieSAT", 9, 9, 1, c.ide.nserieSAT, "Série do Documento Fiscal");
    g.wCampo(tcInt, "B06", "nCFe", 6, 6, 1, c.ide.nCFe, "Número do Cupom Fiscal Eletronico");
    g.wCampo(tcDatCFe, "B07", "dEmi", 8, 8, 1, c.ide.dEmi(), "Data de emissão");
    g.wCampo(tcHorCFe, "B08", "hEmi", 6, 6, 0, c.ide.hEmi(), "Hora de emissão");
    g.wCampo(tcInt, "B09", "cDV", 1, 1, 1, c.ide.cDV, "Digito Verificador");
  }
  g.wCampoCNPJCPF("B10", "B10", c.ide.CNPJ, true, true);
  g.wCampo(tcStr, "B11", "signAC", 344, 344, 1, c.ide.signAC, "Assinatura do Aplicativo Comercial");
  if (completo)
    g.wCampo(tcStr, "B12", "assinaturaQRCODE", 441, 441, 1, c.ide.assinaturaQRCODE,
             "Assinatura Digital para uso em QRCODE");
  g.wCampo(tcInt, "B13", "numeroCaixa", 3, 3, 1, c.ide.numeroCaixa,
           "Número do Caixa ao qual o SAT está conectado");
  g.wGrupo("/ide");

  g.wGrupo("emit", "C01");
  if (completo) {
    const TEmitCanc& e = c.Emit;
    g.wCampoCNPJCPF("C02", "C02", e.CNPJ, true, true);
    g.wCampo(tcStr, "C03", "xNome", 1, 60, 1, e.xNome, "Razão social ou Nome");
    g.wCampo(tcStr, "C04", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
    g.wGrupo("enderEmit", "C05");
    g.wCampo(tcStr, "C06", "xLgr", 2, 60, 1, e.EnderEmit.xLgr, "Logradouro");
    g.wCampo(tcStr, "C07", "nro", 1, 60, 1,
             dfe::AjustarNumeroEndereco(opcoes_.AjustarTagNro, e.EnderEmit.nro),
             "Número do Logradouro");
    g.wCampo(tcStr, "C08", "xCpl", 1, 60, 0, e.EnderEmit.xCpl, "Complemento");
    g.wCampo(tcStr, "C09", "xBairro", 2, 60, 1, e.EnderEmit.xBairro, "Bairro");
    g.wCampo(tcStr, "C10", "xMun", 2, 60, 1, e.EnderEmit.xMun, "Nome do município");
    g.wCampo(tcInt, "C11", "CEP", 8, 8, 1, e.EnderEmit.CEP, "CEP");
    g.wGrupo("/enderEmit");
    // Digits only, right-padded to 12 and written as they stand: the device's layout keeps
    // the blanks.
    g.wCampo(tcStrOrig, "C12", "IE", 2, 14, 1, rtl::PadRight(rtl::OnlyNumber(rtl::Trim(e.IE)), 12),
             "Inscrição Estadual", false);
    g.wCampo(tcStr, "C13", "IM", 1, 15, 0, e.IM, "Inscrição Municipal");
  }
  g.wGrupo("/emit");

  g.wGrupo("dest", "E01");
  if (completo || versao < Currency::FromRaw(700))
    g.wCampoCNPJCPF("E02", "E03", c.Dest.CNPJCPF, false, true);
  g.wGrupo("/dest");

  g.wGrupo("total", "W01");
  if (completo) g.wCampo(tcDe2, "W11", "vCFe", 3, 15, 1, c.Total.vCFe, "Valor Total do CF-e");
  g.wGrupo("/total");

  if (!c.InfAdic.obsFisco.Empty()) {
    g.wGrupo("infAdic", "Z01");
    if (completo) {
      if (versao < Currency::FromRaw(800))
        detail::ListaObsFisco(g, c.InfAdic.obsFisco, "Z03", "Z04", "Z05");
      else
        detail::ListaObsFisco(g, c.InfAdic.obsFisco, "ZA01", "ZA02", "Z05");
    }
    g.wGrupo("/infAdic");
  }
  g.wGrupo("/infCFe");
  detail::AnexarAssinatura(g, opcoes_, canc_.signature, c.infCFe.ID);
  g.wGrupo("/CFeCanc");
  return g.ListaDeAlertas().Count() == 0;
}

// --- TCFeCancR -------------------------------------------------------------------------------

TCFeCancR::TCFeCancR(TCFeCanc& canc)
    : leitor_(std::make_unique<dfe::TLeitorArvore>()), canc_(canc) {}
TCFeCancR::~TCFeCancR() = default;

bool TCFeCancR::LerXml() {
  using detail::Inteiro;
  using detail::Real;
  using detail::Texto;
  dfe::TLeitorArvore& l = *leitor_;
  TCFeCanc& c = canc_;
  detail::ExigirDocumento(l, "CFeCanc");
  c.Clear();

  if (l.rExtrai(1, "infCFe")) {
    c.infCFe.ID =
        rtl::StringReplace(rtl::UpperCase(l.rAtributo("Id")), "CFE", "", rtl::rfReplaceAll);
    double versao = 0;
    c.infCFe.versao = detail::TryLerNumero(l.rAtributo("versao"), versao) ? versao : 0;
    c.infCFe.chCanc = l.rAtributo("chCanc");
    // In the device's documents these come before ide: they are the cancelled sale's.
    c.infCFe.SetdEmi(Real(l, tcDatCFe, "dEmi"));
    c.infCFe.SethEmi(Real(l, tcHorCFe, "hEmi"));
  }
  if (l.rExtrai(1, "ide")) {
    TideCanc& ide = c.ide;
    ide.cUF = Inteiro(l, "cUF");
    ide.cNF = Inteiro(l, "cNF");
    ide.modelo = Inteiro(l, "mod");
    ide.nserieSAT = Inteiro(l, "nserieSAT");
    ide.nCFe = Inteiro(l, "nCFe");
    ide.SetdEmi(Real(l, tcDatCFe, "dEmi"));
    ide.SethEmi(Real(l, tcHorCFe, "hEmi"));
    ide.cDV = Inteiro(l, "cDV");
    ide.CNPJ = std::get<std::string>(l.rCampo(tcEsp, "CNPJ"));
    ide.signAC = Texto(l, "signAC");
    ide.assinaturaQRCODE = Texto(l, "assinaturaQRCODE");
    ide.numeroCaixa = Inteiro(l, "numeroCaixa");
  }
  if (l.rExtrai(1, "emit")) {
    TEmitCanc& e = c.Emit;
    e.CNPJ = l.rCampoCNPJCPF();
    e.xNome = Texto(l, "xNome");
    e.xFant = Texto(l, "xFant");
    e.IE = Texto(l, "IE");
    e.IM = Texto(l, "IM");
    detail::LerEnderEmit(l, e.EnderEmit);
  }
  if (l.rExtrai(1, "dest")) c.Dest.CNPJCPF = l.rCampoCNPJCPF();
  if (l.rExtrai(1, "total")) c.Total.vCFe = detail::Dinheiro(l, "vCFe", tcDe2);
  if (l.rExtrai(1, "infAdic")) {
    for (int i = 1; l.rExtrai(2, "obsFisco", i); ++i) {
      TobsFiscoCollectionItem& obs = c.InfAdic.obsFisco.New();
      obs.xCampo = l.rAtributo("xCampo");
      obs.xTexto = Texto(l, "xTexto");
    }
  }
  detail::LerAssinatura(l, c.signature);
  return true;
}

}  // namespace sat
