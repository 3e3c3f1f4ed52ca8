#include "fiscal/nfse_legacy/layouts/nfse_r.h"

#include <string_view>
#include <variant>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/codigos_municipio_siafi.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

// --- Reading helpers ----------------------------------------------------------------------

namespace leitura {

std::string Texto(dfe::TLeitor& l, const std::string& tag) {
  return std::get<std::string>(l.rCampo(dfe::tcStr, tag));
}

int Inteiro(dfe::TLeitor& l, const std::string& tag) {
  return std::get<int>(l.rCampo(dfe::tcInt, tag));
}

double Decimal(dfe::TLeitor& l, const std::string& tag, dfe::TRUViTipoCampo tipo) {
  return std::get<double>(l.rCampo(tipo, tag));
}

rtl::Currency Moeda(dfe::TLeitor& l, const std::string& tag, dfe::TRUViTipoCampo tipo) {
  return rtl::Currency(Decimal(l, tag, tipo));
}

rtl::TDateTime Data(dfe::TLeitor& l, const std::string& tag, dfe::TRUViTipoCampo tipo) {
  return std::get<double>(l.rCampo(tipo, tag));
}

std::string Digitos(const std::string& s) { return rtl::OnlyNumber(s); }

rtl::Currency ValorLiquidoServico(const TValores& v) {
  return v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll +
                            v.ValorDeducoes + v.DescontoCondicionado +
                            v.DescontoIncondicionado + v.ValorIssRetido);
}

std::string ItemDaLista(const std::string& texto) {
  int64_t codigo = rtl::StrToInt64Def(Digitos(texto), 0);
  if (codigo < 100) codigo = codigo * 100 + 1;
  const std::string t = rtl::IntToStrZero(codigo, 4);
  return t.substr(0, 2) + "." + t.substr(2, 2);
}

void LerValoresNotaSP(dfe::TLeitor& l, TNFSe& n, double fator) {
  TValoresNfse& nota = n.ValoresNfse;
  nota.ValorLiquidoNfse = Moeda(l, "ValorServicos");
  nota.BaseCalculo = nota.ValorLiquidoNfse;
  nota.Aliquota = Decimal(l, "AliquotaServicos", dfe::tcDe2) * fator;
  nota.ValorIss = Moeda(l, "ValorISS");
  TValores& v = n.Servico.Valores;
  v.ValorServicos = Moeda(l, "ValorServicos");
  v.BaseCalculo = v.ValorServicos;
  v.Aliquota = Decimal(l, "AliquotaServicos", dfe::tcDe2) * fator;
  v.ValorIss = Moeda(l, "ValorISS");
  v.ValorPis = Moeda(l, "ValorPis");
  v.ValorCofins = Moeda(l, "ValorCofins");
  v.ValorInss = Moeda(l, "ValorInss");
  v.ValorIr = Moeda(l, "ValorIr");
  v.ValorCsll = Moeda(l, "ValorCsll");
  v.IssRetido = Texto(l, "ISSRetido") == "false" ? stNormal : stRetencao;
  v.ValorLiquidoNfse = ValorLiquidoServico(v);
}

bool Extrai(dfe::TLeitor& l, int nivel, const std::string& tag, int item) {
  return !l.rExtrai(nivel, tag, "", item).empty();
}

bool Extrai(dfe::TLeitor& l, int n, int m, const std::string& tag) {
  return Extrai(l, n, tag) || Extrai(l, m, tag);
}

void ReiniciarNiveis(dfe::TLeitor& l) {
  // The tag reader keeps the text of each level between extractions, and a failed one keeps
  // the old text: a second document must not find groups of the first there.
  static const std::string kNeutro = "<qvnivel></qvnivel>";
  std::string documento = l.Arquivo();
  l.SetArquivo(kNeutro);
  for (int n = 1; n <= 10; ++n) l.rExtrai(n, "qvnivel");
  l.SetArquivo(std::move(documento));
  l.SetGrupo("");
}

TnfseSimNao SimNao(const std::string& s) {
  bool ok = false;
  return StrToSimNao(ok, s);
}
TnfseStatusRPS StatusRPS(const std::string& s) {
  bool ok = false;
  return StrToStatusRPS(ok, s);
}
TnfseTipoRPS TipoRPS(const std::string& s) {
  bool ok = false;
  return StrToTipoRPS(ok, s);
}
TnfseNaturezaOperacao NaturezaOperacao(const std::string& s) {
  bool ok = false;
  return StrToNaturezaOperacao(ok, s);
}
TnfseRegimeEspecialTributacao RegimeEspecial(const std::string& s) {
  bool ok = false;
  return StrToRegimeEspecialTributacao(ok, s);
}
TnfseSituacaoTributaria SituacaoTributaria(const std::string& s, TnfseProvedor provedor) {
  bool ok = false;
  return StrToSituacaoTributaria(ok, s, provedor);
}
TnfseResponsavelRetencao ResponsavelRetencao(const std::string& s) {
  bool ok = false;
  return StrToResponsavelRetencao(ok, s);
}
TnfseExigibilidadeISS ExigibilidadeISS(const std::string& s) {
  bool ok = false;
  return StrToExigibilidadeISS(ok, s);
}
TnfseCondicaoPagamento CondicaoPagamento(const std::string& s) {
  bool ok = false;
  return StrToCondicaoPagamento(ok, s);
}

std::string CompletarMunicipio(const std::string& codigo) {
  if (codigo.size() >= 7) return codigo;
  const int resto = rtl::StrToIntDef(rtl::Copy(codigo, 3, 5), 0);
  return rtl::Copy(codigo, 1, 2) + rtl::IntToStrZero(resto, 5);
}

int CodigoInteiro(const std::string& codigo) { return rtl::StrToIntDef(codigo, 0); }

std::string Logradouro(const std::string& lido) {
  if (lido.rfind("<Endereco>", 0) == 0) return rtl::Copy(lido, 11, 125);
  return lido;
}

void LerEndereco(dfe::TLeitor& l, TEndereco& e, const TLeituraEndereco& como) {
  e.Endereco = como.descricao ? Texto(l, "EnderecoDescricao") : std::string();
  if (e.Endereco.empty()) e.Endereco = Logradouro(Texto(l, "Endereco"));
  e.Numero = Texto(l, "Numero");
  e.Complemento = Texto(l, "Complemento");
  e.Bairro = Texto(l, "Bairro");
  e.CodigoMunicipio = Texto(l, "CodigoMunicipio");
  if (e.CodigoMunicipio.empty()) e.CodigoMunicipio = Texto(l, "Cidade");
  if (e.CodigoMunicipio.empty() && como.codigoIBGE)
    e.CodigoMunicipio = Texto(l, "CodigoMunicipioIBGE");
  e.UF = Texto(l, "Uf");
  if (e.UF.empty()) e.UF = Texto(l, "Estado");
  e.CEP = Texto(l, "Cep");
  if (como.pais) e.CodigoPais = Inteiro(l, "CodigoPais");
  if (!como.completarSoComCodigo || e.CodigoMunicipio > "0")
    e.CodigoMunicipio = CompletarMunicipio(e.CodigoMunicipio);
  if (e.UF.empty() && como.ufPadrao != nullptr) e.UF = *como.ufPadrao;
  e.xMunicipio = CodIBGEToCidade(CodigoInteiro(e.CodigoMunicipio));
}

rtl::TDateTime DataVariavel(dfe::TLeitor& l, const std::string& tag) {
  const std::string t = Texto(l, tag);
  if (t.find('M') != std::string::npos) return ConverterComFormato(t, "MM/DD/YYYY hh:nn:ss");
  if (t.find('T') != std::string::npos) return Data(l, tag, dfe::tcDatHor);
  if (t.find('-') != std::string::npos) return Data(l, tag, dfe::tcDat);
  return rtl::StrToDateTime(t, rtl::DefaultFormatSettings());
}

rtl::TDateTime ConverterComFormato(const std::string& texto, const std::string& formato) {
  const std::string t = rtl::Trim(texto);
  if (t.empty() || t == "0") return 0;
  rtl::TFormatSettings fs = rtl::DefaultFormatSettings();
  const std::size_t branco = formato.find(' ');
  fs.ShortDateFormat = formato.substr(0, branco);
  if (branco != std::string::npos) fs.LongTimeFormat = formato.substr(branco + 1);
  if (t.find('/') != std::string::npos)
    fs.DateSeparator = '/';
  else if (t.find('-') != std::string::npos)
    fs.DateSeparator = '-';
  else if (t.find('.') != std::string::npos)
    fs.DateSeparator = '.';
  return rtl::StrToDateTime(t, fs);
}

}  // namespace leitura

using namespace leitura;

// --- The frame ----------------------------------------------------------------------------

namespace {

constexpr std::string_view kMarcasNFSe[] = {
    "<Nfse",      "<Notas>",         "<Nota>",          "<NFS-e>",      "<nfse",
    "NumNot",     "<ConsultaNFSe>",  "<Reg20Item>",     "<CompNfse",    "<NFe",
    "<notasFiscais>", "<nfeRpsNotaFiscal>", "<infNFSe ", "<nfs",        "<nota>",
    "<nota_recebida>", "NotaFiscalRelatorioDTO", "</autenticidade>", "<nfdok",
    "<notaFiscal"};
// "<NOTA>": the AssessorPublico RPS as its own writer writes it, without an "RPS" element.
constexpr std::string_view kMarcasRPS[] = {"<Rps", "<rps", "<RPS", "<nfd", "<NOTA>"};

template <std::size_t N>
bool ContemAlguma(const std::string& texto, const std::string_view (&marcas)[N]) {
  for (const std::string_view m : marcas)
    if (texto.find(m) != std::string::npos) return true;
  return false;
}

// The families that have a reader of the kind, and those whose reader is in this build.
bool TemLeitorNFSe(TLayOutXML l) {
  switch (l) {
    case loNone: case loEGoverneISS: case loAssessorPublico: case loWebFisco: case loLencois:
    case loGeisWeb: return false;
    default: return true;
  }
}

bool TemLeitorRPS(TLayOutXML l) {
  switch (l) {
    case loABRASFv1: case loABRASFv2: case loEL: case loEquiplano: case loISSDSF: case loGoverna:
    case loSP: case loAgili: case loSMARAPD: case loAssessorPublico: case loSiat: return true;
    default: return false;
  }
}

bool LeitorDisponivel(TLayOutXML l) {
  switch (l) {
    case loABRASFv1:
    case loABRASFv2:
    case loInfisc:
    case loAgili:
    case loGoverna:
    case loISSDSF:
    case loSiat:
    case loSP:
    case loSigIss:
    case loGiap:
    case loCONAM:
    case loEL:
    case loSMARAPD:
    case loEquiplano:
    case loIPM:
    case loElotech: return true;
    default: return false;
  }
}

[[noreturn]] void Indisponivel(const char* documento, TLayOutXML layout) {
  throw dfe::ERUViDFeException(std::string("Leitura de ") + documento + " do layout " +
                               detail::NomeLayout(layout) + " não disponível");
}

}  // namespace

TNFSeR::TNFSeR(TNFSe& nfse) : NFSe(&nfse), leitor_(std::make_unique<dfe::TLeitor>()) {}

TNFSeR::~TNFSeR() = default;

bool TNFSeR::ContemMarcaNFSe(const std::string& texto) { return ContemAlguma(texto, kMarcasNFSe); }
bool TNFSeR::ContemMarcaRPS(const std::string& texto) { return ContemAlguma(texto, kMarcasRPS); }

bool TNFSeR::LerXml() {
  ReiniciarNiveis(*leitor_);
  FNivel = 0;
  const std::string& texto = leitor_->Arquivo();
  dfe::VerificarTamanhoXml(texto.size());
  if (ContemMarcaNFSe(texto)) return LerNFSe();
  if (ContemMarcaRPS(texto)) return LerRPS();
  return false;
}

TnfseProvedor TNFSeR::ObterProvedorMunicipio(const std::string& codigo) {
  const std::string pasta = rtl::Trim(PathIniCidades);
  const std::string arquivo =
      (pasta.empty() ? rtl::ProgramPath() : rtl::IncludeTrailingPathDelimiter(pasta)) +
      "Cidades.ini";
  if (!rtl::FileExists(arquivo))
    throw rtl::Exception("Arquivo de Parâmetro não encontrado: " + arquivo);
  const rtl::TMemIniFile ini(arquivo);
  bool ok = false;
  return StrToProvedor(ok, ini.ReadString(codigo, "Provedor", ""));
}

void TNFSeR::DefinirLayout() {
  VersaoNFSe = ProvedorToVersaoNFSe(Provedor);
  LayoutXML = ProvedorToLayOutXML(Provedor);
}

bool TNFSeR::LerRPS() {
  dfe::TLeitor& l = *leitor_;
  l.SetGrupo(l.Arquivo());
  if (Provedor == proNenhum && Extrai(l, 1, "OrgaoGerador"))
    Provedor = ObterProvedorMunicipio(Texto(l, "CodigoMunicipio"));
  if (Provedor == proNenhum && Extrai(l, 1, "Servico"))
    Provedor = ObterProvedorMunicipio(Texto(l, "CodigoMunicipio"));
  if (Provedor == proNenhum && Extrai(l, 1, "PrestadorServico")) {
    std::string codigo = Digitos(Texto(l, "CodigoMunicipio"));
    if (codigo.empty()) codigo = Texto(l, "Cidade");
    Provedor = ObterProvedorMunicipio(codigo);
  }
  if (Provedor == proNenhum && Extrai(l, 1, "Cabecalho"))
    Provedor = ObterProvedorMunicipio(CodSIAFIToCodIBGE(Texto(l, "CodCidade")));
  if (Provedor == proNenhum) Provedor = ProvedorConf;
  DefinirLayout();

  if (!TemLeitorRPS(LayoutXML)) return false;
  switch (LayoutXML) {
    case loABRASFv1: return LerRPS_ABRASF_V1();
    case loABRASFv2: return LerRPS_ABRASF_V2();
    case loAgili: return LerRPS_Agili();
    case loGoverna: return LerRPS_Governa();
    case loISSDSF: return LerRPS_ISSDSF();
    case loSiat: return LerRPS_Siat();
    case loSP: return LerRPS_SP();
    case loAssessorPublico: return LerRPS_AssessorPublico();
    case loEL: return LerRPS_EL();
    case loSMARAPD: return LerRPS_SMARAPD();
    case loEquiplano: return LerRPS_Equiplano();
    default: Indisponivel("RPS", LayoutXML);
  }
}

bool TNFSeR::LerNFSe() {
  dfe::TLeitor& l = *leitor_;
  const std::string& texto = l.Arquivo();
  l.SetGrupo(texto);
  if (Provedor == proNenhum && Extrai(l, 1, "OrgaoGerador"))
    Provedor = ObterProvedorMunicipio(Texto(l, "CodigoMunicipio"));
  if (Provedor == proNenhum && Extrai(l, 1, "PrestadorServico")) {
    std::string codigo = Digitos(Texto(l, "CodigoMunicipio"));
    if (codigo.empty()) codigo = Texto(l, "Cidade");
    Provedor = ObterProvedorMunicipio(codigo);
  }
  if (Provedor == proNenhum && texto.find("<numero_nfse>") != std::string::npos &&
      texto.find("<serie_nfse>") != std::string::npos)
    Provedor = proIPM;
  if (Provedor == proNenhum && texto.find("<nfs") != std::string::npos) Provedor = proEquiplano;
  if (Provedor == proNenhum && Extrai(l, 1, "Servico"))
    Provedor = ObterProvedorMunicipio(Texto(l, "CodigoMunicipio"));
  if (Provedor == proNenhum && Extrai(l, 1, "emit"))
    Provedor = ObterProvedorMunicipio(Texto(l, "cMun"));
  if (Provedor == proNenhum) Provedor = ProvedorConf;
  DefinirLayout();
  // Refused before anything of the note changes.
  if (TemLeitorNFSe(LayoutXML) && !LeitorDisponivel(LayoutXML)) Indisponivel("NFS-e", LayoutXML);

  LerCabecalhoNFSe();
  NFSe->Cancelada = snNao;
  NFSe->Status = srNormal;
  NFSe->Producao = Producao;
  if (Provedor == proGoverna) Extrai(l, 1, "RetornoConsultaRPS");

  bool ok = false;
  switch (LayoutXML) {
    case loABRASFv1: ok = LerNFSe_ABRASF_V1(); break;
    case loABRASFv2: ok = LerNFSe_ABRASF_V2(); break;
    case loInfisc: ok = LerNFSe_Infisc(); break;
    case loAgili: ok = LerNFSe_Agili(); break;
    case loGoverna: ok = LerNFSe_Governa(); break;
    case loISSDSF: ok = LerNFSe_ISSDSF(); break;
    case loSiat: ok = LerNFSe_Siat(); break;
    case loSP: ok = LerNFSe_SP(); break;
    case loSigIss: ok = LerNFSe_SigIss(); break;
    case loGiap: ok = LerNFSe_Giap(); break;
    case loCONAM: ok = LerNFSe_CONAM(); break;
    case loEL: ok = LerNFSe_EL(); break;
    case loSMARAPD: ok = LerNFSe_SMARAPD(); break;
    case loEquiplano: ok = LerNFSe_Equiplano(); break;
    case loIPM: ok = LerNFSe_IPM(); break;
    case loElotech: ok = LerNFSe_Elotech(); break;
    default: ok = false; break;
  }
  l.SetGrupo(l.Arquivo());
  LerRodapeNFSe();
  return ok;
}

void TNFSeR::LerItemListaServico() {
  dfe::TLeitor& l = *leitor_;
  TDadosServico& s = NFSe->Servico;
  s.ItemListaServico = Digitos(Texto(l, "ItemListaServico"));
  if (s.ItemListaServico.empty()) s.ItemListaServico = Digitos(Texto(l, "CodigoServico"));
  if (Provedor == proMegaSoft) s.ItemListaServico = Digitos(Texto(l, "CodigoTributacaoMunicipio"));

  int64_t n = rtl::StrToInt64Def(s.ItemListaServico, 0);
  if (n < 100) n = n * 100 + 1;
  const std::string t = rtl::IntToStrZero(n, 4);
  const std::string dezena = t.substr(0, 2);
  const std::string unidade = t.substr(2, 2);
  switch (Provedor) {
    case proAbaco:
      s.ItemListaServico = rtl::IntToStr(n);
      break;
    case proRJ:
    case proSisPMJP:
      s.ItemListaServico = t;
      break;
    case proBHISS:
    case ProTecnos:
      s.ItemListaServico = (dezena[0] == '0' ? dezena.substr(1) : dezena) + "." + unidade;
      break;
    default:
      s.ItemListaServico = dezena + "." + unidade;
      break;
  }
  const std::string codigo = Digitos(s.ItemListaServico);
  s.xItemListaServico =
      TabServicosExt ? ObterDescricaoServico(codigo) : CodItemServicoToDescricao(codigo);
}

}  // namespace nfse_legacy
