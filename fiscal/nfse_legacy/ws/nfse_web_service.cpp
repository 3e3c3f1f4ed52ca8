#include "fiscal/nfse_legacy/ws/nfse_web_service.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_g.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

constexpr const char* kCRLF = "\r\n";
constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

template <class T>
bool UmWebService(T p, std::initializer_list<T> lista) {
  for (T x : lista)
    if (p == x) return true;
  return false;
}

std::string Trocar(const std::string& s, const std::string& de, const std::string& para) {
  if (de.empty()) return s;
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// The name-space declaration of a prefix: xmlns:p=" or xmlns=" for none.
std::string Xmlns(const std::string& prefixo) {
  if (prefixo.empty()) return "xmlns=\"";
  std::string p = prefixo;
  const std::size_t dois = p.find(':');
  if (dois != std::string::npos) p.erase(dois, 1);
  return "xmlns:" + p + "=\"";
}

std::string Entre(const std::string& x, const std::string& a, const std::string& b) {
  const std::size_t i = x.find(a);
  if (i == std::string::npos) return "";
  const std::size_t ini = i + a.size();
  const std::size_t f = x.find(b, ini);
  if (f == std::string::npos) return x.substr(ini);
  return x.substr(ini, f - ini);
}

std::string EscaparXML(const std::string& s) {
  std::string r;
  for (char c : s) switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  return r;
}

// A JSON string's content.
std::string EscaparJSON(const std::string& s) {
  std::string r;
  for (unsigned char c : s) {
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\t': r += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          r += "\\u00";
          r += hex[c >> 4];
          r += hex[c & 15];
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r;
}

// The accented letters of Portuguese as their plain ones.
std::string SemAcentos(std::string s) {
  static const char* const kPares[][2] = {
      {"á", "a"}, {"à", "a"}, {"â", "a"}, {"ã", "a"}, {"ä", "a"}, {"é", "e"}, {"ê", "e"},
      {"è", "e"}, {"ë", "e"}, {"í", "i"}, {"ì", "i"}, {"î", "i"}, {"ï", "i"}, {"ó", "o"},
      {"ò", "o"}, {"ô", "o"}, {"õ", "o"}, {"ö", "o"}, {"ú", "u"}, {"ù", "u"}, {"û", "u"},
      {"ü", "u"}, {"ç", "c"}, {"ñ", "n"}, {"Á", "A"}, {"À", "A"}, {"Â", "A"}, {"Ã", "A"},
      {"Ä", "A"}, {"É", "E"}, {"Ê", "E"}, {"È", "E"}, {"Ë", "E"}, {"Í", "I"}, {"Ì", "I"},
      {"Î", "I"}, {"Ï", "I"}, {"Ó", "O"}, {"Ò", "O"}, {"Ô", "O"}, {"Õ", "O"}, {"Ö", "O"},
      {"Ú", "U"}, {"Ù", "U"}, {"Û", "U"}, {"Ü", "U"}, {"Ç", "C"}, {"Ñ", "N"}};
  for (const auto& p : kPares) s = Trocar(s, p[0], p[1]);
  return s;
}

std::string DataHoraTexto(rtl::TDateTime d) {
  return d == 0 ? "" : rtl::DateTimeToStr(d, rtl::TFormatSettings::Brazil());
}

// Case-insensitive search from `de`.
std::size_t Achar(const std::string& baixo, const std::string& alvoBaixo, std::size_t de = 0) {
  return baixo.find(alvoBaixo, de);
}

std::string ConteudoSemPrefixo(const std::string& texto, const std::string& nome) {
  const std::string baixo = rtl::LowerCase(texto);
  const std::string alvo = rtl::LowerCase(nome);
  std::size_t p = 0;
  std::size_t ini = std::string::npos;
  while ((p = Achar(baixo, "<" + alvo, p)) != std::string::npos) {
    const std::size_t depois = p + 1 + alvo.size();
    if (depois < baixo.size() && (baixo[depois] == ' ' || baixo[depois] == '>')) {
      ini = baixo.find('>', depois);
      break;
    }
    p = depois;
  }
  const std::size_t fim = Achar(baixo, "/" + alvo + ">");
  if (ini == std::string::npos || fim == std::string::npos || fim == 0 || fim - 1 < ini + 1)
    return "";
  return texto.substr(ini + 1, fim - 1 - (ini + 1));
}

}  // namespace

TNFSeWebService::TNFSeWebService(TRUViNFSe& owner, TNotasFiscais* notas)
    : dfe::TDFeWebService(owner), componente_(owner), notas_(notas) {}

TNFSeWebService::~TNFSeWebService() = default;

TConfiguracoesNFSe& TNFSeWebService::Conf() const { return componente_.Configuracoes(); }

TNotasFiscais& TNFSeWebService::NotasFiscais() const {
  if (!notas_) throw ERUViNFSeException("Operação sem lista de notas: " + ClassName());
  return *notas_;
}

void TNFSeWebService::LiberarRetornoNFSe() { retornoNFSe_.reset(); }

void TNFSeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  aMsg_.clear();
}

void TNFSeWebService::PrepararServico() {
  provedor_ = Conf().Geral().Provedor();
  try {
    dfe::TDFeWebService::PrepararServico();
  } catch (...) {
    EncerrarServico();
    throw;
  }
  const std::string& versaoSoap = Conf().Geral().ConfigGeral().VersaoSoap;
  SetMimeType(versaoSoap.empty() ? "application/xml"
                                 : versaoSoap == "1.2" ? "application/soap+xml" : "text/xml");
  componente_.SSL().SetUseCertificateHTTP(Conf().Geral().ConfigGeral().UseCertificateHTTP);
  const TEmitenteConfNFSe& emit = Conf().Geral().Emitente();
  if (provedor_ == proIPM)
    SetAuthorizationHeader("Basic " +
                           rtl::EncodeBase64(rtl::Utf8ToCp1252(emit.WebUser + ":" + emit.WebSenha)));
  else if (provedor_ == proGiap)
    SetAuthorizationHeader(emit.WebChaveAcesso);
  componente_.SetStatus(status_);
}

void TNFSeWebService::DefinirURL() {
  double versao = 0;
  std::string url;
  componente_.LerServicoDeParams(layout_, versao, url);
  SetURL(url);
  SetVersaoServico("0.00");
}

void TNFSeWebService::DefinirServicoEAction() {
  const bool homologacao = Conf().WebServices().Ambiente() == dfe::taHomologacao;
  std::string acao = SoapAction();
  if (acao.find("%NomeURL_HP%") != std::string::npos)
    acao = Trocar(acao, "%NomeURL_HP%",
                  homologacao ? Conf().Geral().xNomeURL_H() : Conf().Geral().xNomeURL_P());
  if (provedor_ == proActcon)
    acao = Trocar(acao, "%Ambiente%", homologacao ? "homologacao" : "nfseserv");
  else if (provedor_ == proActconv202 || provedor_ == proActconv204)
    acao = Trocar(acao, "%Ambiente%",
                  homologacao ? "homologacao"
                              : Conf().Geral().CodigoMunicipio() == 3167202 ? "nfse" : "nfseserv");
  SetSoapAction(acao);
}

std::string TNFSeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico().empty()) SetVersaoServico(componente_.LerVersaoDeParams(layout_));
  return "<versaoDados>" + VersaoServico() + "</versaoDados>";
}

void TNFSeWebService::EncerrarServico() { componente_.SetStatus(stNFSeIdle); }

// --- The envelope --------------------------------------------------------------------------

void TNFSeWebService::MontarEnvelopeSoap() {
  const TGeralConfNFSe& g = Conf().Geral();
  const bool homologacao = Conf().WebServices().Ambiente() == dfe::taHomologacao;
  const std::string ns =
      homologacao ? g.ConfigNameSpace().Homologacao : g.ConfigNameSpace().Producao;

  std::string cab = CabMsg();
  if (provedor_ == proSafeWeb || provedor_ == proTcheInfov2)
    cab = Trocar(cab, "%SenhaMsg%", dadosSenha_);
  if (cabecalhoStr_) cab = Trocar(Trocar(cab, "<", "&lt;"), ">", "&gt;");
  cab = Trocar(cab, "%NameSpace%", ns);
  cab = Trocar(cab, "%NameSpaceXML%", nameSpace_);
  cab = Trocar(cab, "%VersaoAtrib%", g.ConfigXML().VersaoAtrib);
  cab = Trocar(cab, "%VersaoDados%", g.ConfigXML().VersaoDados);

  std::string dados = DadosMsg();
  if (dadosStr_ || (provedor_ == proGINFES && layout_ == LayNfseCancelaNfse))
    dados = Trocar(Trocar(dados, "<", "&lt;"), ">", "&gt;");
  if (provedor_ == proPronim)
    dados = Trocar(dados, " xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"", "");
  else if (provedor_ == proPronimv2)
    dados = Trocar(dados, " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"", "");

  std::string env = dadosEnvelope_;
  env = Trocar(env, "%SenhaMsg%", dadosSenha_);
  env = Trocar(env, "%NameSpace%", ns);
  env = Trocar(env, "%CabMsg%", cab);
  env = Trocar(env, "%DadosMsg%", dados);
  env = Trocar(env, "%inscricaoMunicipal%", g.Emitente().InscMun);
  if (provedor_ == proIssDSF && homologacao) env = Trocar(env, "dsf:enviar", "dsf:testeEnviar");
  SetEnvelopeSoap(env);

  if (provedor_ == proCenti) {
    // The provider takes the lote as a JSON text; the XML goes with double quotes turned
    // into single ones and no line breaks, every member escaped for JSON.
    std::string xml = Trocar(Trocar(Trocar(DadosMsg(), "\"", "'"), "\n", ""), "\r", "");
    SetMimeType("application/json");
    SetEnvelopeSoap("{\"xml\": \"" + EscaparJSON(xml) + "\", \"usuario\": \"" +
                    EscaparJSON(g.UserWeb()) + "\", \"senha\": \"" + EscaparJSON(g.SenhaWeb()) +
                    "\"}");
  }
}

void TNFSeWebService::AjustarDeclaracaoDadosMsg(bool incluir) {
  std::string d = Trocar(DadosMsg(), kDeclaracao, "");
  if (incluir) d = kDeclaracao + d;
  SetDadosMsg(d);
}

// --- Saved exchanges, credentials masked ---------------------------------------------------

std::string TNFSeWebService::Mascarar(const std::string& texto) const {
  const TGeralConfNFSe& g = Conf().Geral();
  std::vector<std::string> segredos = {g.Emitente().WebSenha, g.SenhaWeb(),
                                       g.Emitente().WebFraseSecr, g.Emitente().WebChaveAcesso};
  // Some providers (SigIss, Governa) take the login from the note itself.
  if (notas_)
    for (int i = 0; i < notas_->Count(); ++i) {
      const TIdentificacaoPrestador& p = notas_->Items(i).NFSe().Prestador;
      segredos.push_back(p.Senha);
      segredos.push_back(p.ChaveAcesso);
    }
  return MascararSegredos(texto, segredos);
}

void TNFSeWebService::GravarEnvio() {
  if (ArqEnv().empty()) return;
  const std::string prefixo = GerarPrefixoArquivo();
  if (Configuracoes().Geral().Salvar())
    componente_.Gravar(prefixo + "-" + ArqEnv() + ".xml", Mascarar(DadosMsg()), "", true);
  if (Configuracoes().WebServices().Salvar())
    componente_.Gravar(prefixo + "-" + ArqEnv() + "-soap.xml", Mascarar(EnvelopeSoap()), "",
                       true);
}

void TNFSeWebService::GravarResposta() {
  if (ArqResp().empty()) return;
  const std::string prefixo = GerarPrefixoArquivo();
  if (Configuracoes().Geral().Salvar())
    componente_.Gravar(prefixo + "-" + ArqResp() + ".xml", Mascarar(RetWS()), "", true);
  if (Configuracoes().WebServices().Salvar())
    componente_.Gravar(prefixo + "-" + ArqResp() + "-soap.xml", Mascarar(RetornoWS()), "", true);
}

// --- Framing -------------------------------------------------------------------------------

void TNFSeWebService::CarregarGrupo(const TParamEnvelope& grupo, const std::string& xsd) {
  cabecalhoStr_ = grupo.CabecalhoStr;
  dadosStr_ = grupo.DadosStr;
  tagGrupo_ = grupo.TagGrupo;
  tagElemento_ = grupo.TagElemento;
  docElemento_ = grupo.DocElemento;
  infElemento_ = grupo.InfElemento;
  incluiEncodingDados_ = grupo.IncluiEncodingDados;
  xsdServico_ = xsd;
  CarregarParametrosMensagem(grupo.IncluiEncodingCab);
}

void TNFSeWebService::CarregarParametrosMensagem(bool incluiEncoding) {
  TGeralConfNFSe& g = Conf().Geral();
  const bool homologacao = Conf().WebServices().Ambiente() == dfe::taHomologacao;
  vNotas_.clear();
  uri_.clear();
  uriSig_.clear();
  uriRef_.clear();
  Conf().WebServices().SetQuebradeLinha(g.ConfigGeral().QuebradeLinha);

  nameSpace_ = g.ConfigXML().NameSpace;
  if (provedor_ == proActcon || provedor_ == proActconv202)
    nameSpace_ = Trocar(nameSpace_, "%Ambiente%", homologacao ? "homologacao" : "nfseserv");
  if (nameSpace_.find("%NomeURL_HP%") != std::string::npos) {
    if (homologacao) {
      nameSpace_ = Trocar(nameSpace_, "%NomeURL_HP%", g.xNomeURL_H());
      if (UmWebService(provedor_, {proActcon, proActconv202, proActconv204}))
        nameSpace_ = g.CodigoMunicipio() == 3167202 ? Trocar(nameSpace_, "//nfse", "//homologacao")
                                                    : Trocar(nameSpace_, "/nfseserv/", "/homologacao/");
    } else {
      nameSpace_ = Trocar(nameSpace_, "%NomeURL_HP%", g.xNomeURL_P());
    }
  }
  versaoXML_ = g.ConfigXML().VersaoXML;
  bool achou = false;
  versaoNFSe_ = StrToVersaoNFSe(achou, versaoXML_);
  defTipos_ = g.ConfigSchemas().DefTipos;
  cabecalho_ = g.ConfigSchemas().Cabecalho;
  prefixo2_ = g.ConfigGeral().Prefixo2;
  prefixo3_ = g.ConfigGeral().Prefixo3;
  prefixo4_ = g.ConfigGeral().Prefixo4;
  std::string cab = g.ConfigEnvelope().CabecalhoMsg;
  if (incluiEncoding) cab = kDeclaracao + cab;
  SetCabMsg(cab);
  separador_ = !nameSpace_.empty() && nameSpace_.back() == '/' ? "" : "/";
  nameSpaceCab_ = cabecalho_.empty()
                      ? ">"
                      : " " + Xmlns(prefixo2_) + nameSpace_ + separador_ + cabecalho_ + "\">";
  componente_.SSL().SetNameSpaceURI(nameSpace_);

  const std::string q = "\"";
  std::string dad;
  if (!xsdServico_.empty()) {
    if (UmWebService(provedor_, {proWebISS, proWebISSv2, proInfisc, proInfiscv11, proSMARAPD, proGiap})) {
      dad = Xmlns(prefixo3_) + nameSpace_ + q;
    } else if (UmWebService(provedor_, {proIssDSF, proSiat})) {
      dad = Xmlns(prefixo3_) + nameSpace_ + q + " xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\"" +
            " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"" + " xsi:schemaLocation=" +
            q + "http://localhost:8080/WsNFe2/lote" + " http://localhost:8080/WsNFe2/xsd/" +
            xsdServico_ + q;
    } else if (provedor_ == proGovBR) {
      dad = "xmlns:ns2=\"http://www.w3.org/2000/09/xmldsig#\" "
            "xmlns:ns3=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"";
    } else if (provedor_ == proEL) {
      dad = "xmlns=" + q + nameSpace_ + separador_ + xsdServico_ + q + " " +
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"" + " " +
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"" + " " + "xsi:schemaLocation=" + q +
            nameSpace_ + separador_ + xsdServico_ + " " + xsdServico_ + " " + q;
    } else if (provedor_ == proSigep) {
      dad = "xsi:schemaLocation=\"http://www.abrasf.org.br/nfse.xsd nfse-v2.xsd\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" " +
            Xmlns(prefixo3_) + nameSpace_ + q + " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"";
    } else if (provedor_ == proTiplanv2) {
      dad = Xmlns(prefixo3_) + nameSpace_ + q + " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"" +
            " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    } else if (provedor_ == proWebFisco) {
      dad = Xmlns(prefixo3_) + nameSpace_ + q +
            " xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\"";
    } else if (!separador_.empty()) {
      dad = Xmlns(prefixo3_) + nameSpace_ + q;
    } else {
      dad = Xmlns(prefixo3_) + nameSpace_ + xsdServico_ + q;
      componente_.SSL().SetNameSpaceURI(nameSpace_ + xsdServico_);
    }
    if (g.CodigoMunicipio() == 1302603 && !UmWebService(provedor_, {proWebISS, proWebISSv2, proInfisc,
                                                          proInfiscv11, proSMARAPD, proGiap,
                                                          proIssDSF, proSiat, proGovBR, proEL,
                                                          proSigep, proTiplanv2, proWebFisco}))
      componente_.SSL().SetNameSpaceURI("");
  }
  if (!defTipos_.empty()) dad += " " + Xmlns(prefixo4_) + nameSpace_ + separador_ + defTipos_ + q;
  if (!dad.empty() && dad.front() != ' ') dad = " " + dad;
  nameSpaceDad_ = dad;
  dadosSenha_ = MontarDadosSenha(g.ConfigGeral().DadosSenha);
}

std::string TNFSeWebService::MontarDadosSenha(const std::string& modelo) {
  const TGeralConfNFSe& g = Conf().Geral();
  const TEmitenteConfNFSe& e = g.Emitente();
  const std::string erro = "O provedor " + g.xProvedor() +
                           " necessita que a propriedade: Configuracoes.Geral.Emitente.";
  std::string usuario = rtl::Trim(e.WebUser);
  if (usuario.empty()) usuario = rtl::Trim(g.UserWeb());
  std::string senha = rtl::Trim(e.WebSenha);
  if (senha.empty()) senha = rtl::Trim(g.SenhaWeb());
  if (usuario.empty() && UmWebService(provedor_, {proSimplISS, proSaatri, proFiorilli, proEL, proNFSeBrasil,
                                        proCONAM, proSMARAPD, proSafeWeb, proIPM}))
    GerarException(erro + "WebUser seja informada.");
  std::string r = Trocar(modelo, "%Usuario%", usuario);
  if (senha.empty() &&
      UmWebService(provedor_, {proSimplISS, proSaatri, proFiorilli, proEL, proCONAM, proSMARAPD, proIPM}))
    GerarException(erro + "WebSenha seja informada.");
  // The templates are XML: a password goes in escaped for every provider, so that a "<" or
  // "&" in it cannot change the request.
  std::string senhaEscrita = EscaparXML(senha);
  if (provedor_ == proSMARAPD)
    senhaEscrita = componente_.SSL().CalcHash(rtl::Utf8ToCp1252(senha), dfe::dgstSHA1, dfe::outBase64);
  r = Trocar(r, "%Senha%", senhaEscrita);
  if (provedor_ == proDataSmart)
    r = Trocar(r, "%Municipio%",
               Conf().WebServices().Ambiente() == dfe::taHomologacao ? g.Banco_H() : g.Banco_P());
  else
    r = Trocar(r, "%Municipio%", std::to_string(g.CodigoMunicipio()));
  if (e.WebChaveAcesso.empty() && provedor_ == proNFSeBrasil)
    GerarException(erro + "WebChaveAcesso seja informada.");
  r = Trocar(r, "%WebChaveAcesso%", e.WebChaveAcesso);
  for (int i = 0; i < e.DadosSenhaParams.Count(); ++i) {
    const TDadosSenhaParamsCollectionItem& p = e.DadosSenhaParams.Items(i);
    r = Trocar(r, "%" + p.Param + "%", p.Conteudo);
  }
  return r;
}

void TNFSeWebService::CarregarGeradorDadosMsg(TNFSeG& gd) {
  const TGeralConfNFSe& g = Conf().Geral();
  const TEmitenteConfNFSe& e = g.Emitente();
  const std::string erro = "O provedor " + g.xProvedor() +
                           " necessita que a propriedade: Configuracoes.Geral.Emitente.";
  gd.Provedor = provedor_;
  gd.VersaoNFSe = versaoNFSe_;
  gd.Prefixo3 = prefixo3_;
  gd.Prefixo4 = prefixo4_;
  gd.NameSpaceDad = nameSpaceDad_;
  gd.VersaoXML = versaoXML_;
  gd.CodMunicipio = g.CodigoMunicipio();
  gd.Identificador = g.ConfigGeral().Identificador;
  gd.VersaoDados = g.ConfigXML().VersaoDados;
  gd.IdCanc = uri_;
  gd.SetCNPJPrefeitura(rtl::OnlyNumber(g.CNPJPrefeitura()));
  gd.SetCNPJ(e.CNPJ);
  if (gd.CNPJ().empty()) GerarException("O CNPJ não informado em: Configuracoes.Geral.Emitente.CNPJ");
  gd.IM = e.InscMun;
  if (gd.IM.empty() && provedor_ != proBetha && provedor_ != proBethav2)
    GerarException("A I.M. não informada em: Configuracoes.Geral.Emitente.InscMun");
  gd.RazaoSocial = e.RazSocial;
  if (gd.RazaoSocial.empty())
    GerarException("A Razão Social não informada em: Configuracoes.Geral.Emitente.RazSocial");
  gd.UserWeb = rtl::Trim(e.WebUser);
  if (gd.UserWeb.empty()) gd.UserWeb = rtl::Trim(g.UserWeb());
  if (gd.UserWeb.empty() && provedor_ == proCONAM) GerarException(erro + "WebUser seja informada.");
  gd.SenhaWeb = rtl::Trim(e.WebSenha);
  if (gd.SenhaWeb.empty()) gd.SenhaWeb = rtl::Trim(g.SenhaWeb());
  if (gd.SenhaWeb.empty() && UmWebService(provedor_, {proISSDigital, proEL, proCONAM}))
    GerarException(erro + "WebSenha seja informada.");
  gd.FraseSecreta = rtl::Trim(e.WebFraseSecr);
  if (gd.FraseSecreta.empty() && provedor_ == proISSDigital)
    GerarException(erro + "WebFraseSecr seja informada.");
  gd.ChaveAcessoPrefeitura = e.WebChaveAcesso;
  if (gd.ChaveAcessoPrefeitura.empty() &&
      UmWebService(provedor_, {proAgili, proGoverna, proAgiliv2, proCTA, proAsten, proGiap, proiiBrasilv2,
                     proAEG}))
    GerarException(erro + "WebChaveAcesso seja informada.");
  gd.Key = g.Key();
  gd.Auth = g.Auth();
  gd.RequestId = g.RequestId();
  gd.Resposta = g.Resposta();
}

void TNFSeWebService::MontarTagsGrupo() {
  const std::string& G = tagGrupo_;
  const std::string& N = nameSpaceDad_;
  const TnfseProvedor p = provedor_;
  const auto padrao = [&] {
    tagI_ = "<" + G + N + ">";
    tagF_ = "</" + G + ">";
  };
  const auto simples = [&] {
    tagI_ = "<" + G + ">";
    tagF_ = "</" + G + ">";
  };
  const auto nenhum = [&] {
    tagI_.clear();
    tagF_.clear();
  };
  const auto abaco = [&] {
    if (Conf().Geral().CodigoMunicipio() == 1302603)
      simples();
    else
      padrao();
  };
  const auto unidade = [&] {
    padrao();
    tagI_ += "<UnidadeGestora>" + rtl::OnlyNumber(Conf().Geral().CNPJPrefeitura()) +
             "</UnidadeGestora>";
  };
  const auto id = [&] {
    padrao();
    tagI_ = "<" + G + N + " Id=\"consultar\">";
  };

  switch (layout_) {
    case LayNfseRecepcaoLote:
      if (p == proAbaco) abaco();
      else if (UmWebService(p, {proSimplISS, proFISSLex, proEL, proCONAM, proGiap, proDSFv2})) simples();
      else if (p == proSaatri) {
        padrao();
        tagI_ = "<" + G + N + " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"" +
                " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";
      } else if (UmWebService(p, {proInfisc, proGoverna, proInfiscv11, proSMARAPD, proIPM,
                        proAssessorPublico, proSigIss}))
        nenhum();
      else if (p == proABase) {
        padrao();
        tagI_ = "<" + G + N + " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
      } else if (p == proCTA) {
        padrao();
        tagI_ = "<" + G + " xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\" " +
                "xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\" " +
                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" " +
                "xsi:schemaLocation=\"http://localhost:8080/WsNFe2/lote " +
                "http://localhost:8080/WsNFe2/xsd/ReqEnvioLoteRPS.xsd\">";
      } else padrao();
      break;
    case LayNfseConsultaLote:
      if (p == proAbaco) abaco();
      else if (UmWebService(p, {proSimplISS, proEL, proTinus, proGeisWeb, proDSFv2})) simples();
      else if (UmWebService(p, {proFISSLex, proSMARAPD, proIPM, proGiap, proAssessorPublico})) nenhum();
      else if (p == proAgili) unidade();
      else if (p == proSJP) id();
      else padrao();
      break;
    case LayNfseConsultaNfseRps:
      if (p == proAbaco) abaco();
      else if (UmWebService(p, {proSimplISS, proEL, proTinus, proDSFv2})) simples();
      else if (UmWebService(p, {proFISSLex, proGoverna, proSMARAPD, proIPM, proGiap, proAssessorPublico,
                      proSigIss}))
        nenhum();
      else if (p == proDBSeller) {
        tagI_ = "<ConsultarNfsePorRps><" + G + N + ">";
        tagF_ = "</" + G + "></ConsultarNfsePorRps>";
      } else if (p == proSJP) id();
      else padrao();
      break;
    case LayNfseConsultaSitLoteRps:
      if (p == proAbaco) abaco();
      else if (UmWebService(p, {proSimplISS, proEL, proInfisc, proTinus, proInfiscv11})) simples();
      else if (UmWebService(p, {proFISSLex, proSMARAPD, proIPM, proGiap, proAssessorPublico})) nenhum();
      else if (p == proSJP) id();
      else padrao();
      break;
    case LayNfseConsultaNfse:
      if (p == proAbaco) abaco();
      else if (UmWebService(p, {proSimplISS, proEL, proInfisc, proTinus, proSP, proInfiscv11, proNotaBlu,
                      proGeisWeb, proDSFv2}))
        simples();
      else if (UmWebService(p, {proFISSLex, proSMARAPD, proIPM, proGiap, proAssessorPublico, proSigIss}))
        nenhum();
      else if (p == proSJP) id();
      else padrao();
      break;
    case LayNfseCancelaNfse:
      nameSpaceCan_.clear();
      if (p == proAbaco) abaco();
      else if (UmWebService(p, {proBetha, proGoverna, proSMARAPD, proIPM, proGiap, proAssessorPublico,
                      proSigIss}))
        nenhum();
      else if (UmWebService(p, {proSimplISS, proEL, proInfisc, proTinus, proCONAM, proPronimv2,
                      proInfiscv11, proGeisWeb, proDSFv2}))
        simples();
      else if (p == proAgili) unidade();
      else if (p == proDSFSJC) {
        nameSpaceCan_ = " xmlns=\"http:/www.abrasf.org.br/nfse.xsd\" "
                        "xmlns:ns3=\"http:/www.abrasf.org.br/nfse.xsd\" "
                        "xmlns:ns4=\"http:/www.abrasf.org.br/nfse.xsd\"";
        tagI_ = "<" + G + nameSpaceCan_ + ">";
        tagF_ = "</" + G + ">";
      } else {
        nameSpaceCan_ = N;
        padrao();
      }
      if (p == proDBSeller) {
        tagI_ = "<CancelarNfse>" + tagI_;
        tagF_ += "</CancelarNfse>";
      }
      break;
    case LayNfseGerar:
      if (UmWebService(p, {proSimplISS, proEgoverneISS, proTinus, proDSFv2})) simples();
      else if (UmWebService(p, {proSMARAPD, proIPM, proGiap, proAssessorPublico, proSigIss, proWebFisco,
                      proLencois}))
        nenhum();
      else padrao();
      break;
    case LayNfseRecepcaoLoteSincrono:
      if (p == proAssessorPublico) nenhum();
      else if (p == proDSFv2) simples();
      else padrao();
      break;
    case LayNfseSubstituiNfse:
      if (p == proAgili) unidade();
      else if (p == proAgiliv2) padrao();
      else if (UmWebService(p, {proSMARAPD, proIPM, proGiap, proAssessorPublico})) nenhum();
      else {
        tagI_ = p == proDSFv2 ? "<" + G + ">"
                              : "<" + G + N + "><" + prefixo3_ + "SubstituicaoNfse>";
        tagF_ = "</" + prefixo3_ + "SubstituicaoNfse></" + G + ">";
      }
      break;
    case LayNfseAbrirSessao:
    case LayNfseFecharSessao:
      nenhum();
      break;
    case LayNfseConsultaURL:
      padrao();
      break;
  }
}

void TNFSeWebService::DefinirParametrosAssinatura(const std::string& grupo) {
  const std::string nomeGrupo = RetirarPrefixos("<" + grupo, provedor_).substr(1);
  xSignatureNode_.clear();
  xDSIGNSLote_.clear();
  xIdSignature_.clear();
  if (UmWebService(layout_, {LayNfseConsultaLote, LayNfseConsultaNfseRps, LayNfseConsultaSitLoteRps,
                   LayNfseConsultaNfse})) {
    xIdSignature_ = " " + Conf().Geral().ConfigGeral().Identificador + "=\"consultar";
    return;
  }
  if (!UmWebService(layout_, {LayNfseRecepcaoLote, LayNfseGerar, LayNfseRecepcaoLoteSincrono})) return;
  const TConfigAssinar& a = Conf().Geral().ConfigAssinar();
  if (!a.RPS && !a.RpsGerar) return;
  std::string prefixo, d;
  if (!prefixo3_.empty()) {
    prefixo = prefixo3_;
    d = " " + Xmlns(prefixo3_);
  } else {
    prefixo = "ds1:";
    d = " xmlns=\"";
  }
  xSignatureNode_ = UmWebService(provedor_, {proInfisc, proInfiscv11}) ? ".//ds:Signature"
                                                             : ".//" + prefixo + nomeGrupo + "/ds:Signature";
  std::string semDois = prefixo;
  const std::size_t dois = semDois.find(':');
  if (dois != std::string::npos) semDois.erase(dois, 1);
  if (UmWebService(provedor_, {proIssDSF, proSiat})) {
    xDSIGNSLote_ = "xmlns:" + semDois + "=\"" + rtl::Trim(nameSpace_) + "\"";
  } else if (provedor_ == proSigep) {
    xDSIGNSLote_ = "xmlns:ds=";
  } else {
    const std::string& dm = DadosMsg();
    const std::size_t g = dm.find(nomeGrupo + d);
    if (g != std::string::npos) {
      const std::size_t abre = g + nomeGrupo.size() + d.size() - 1;
      const std::size_t fecha = dm.find("\">", abre + 1);
      if (fecha != std::string::npos)
        xDSIGNSLote_ = "xmlns:" + semDois + "=" + dm.substr(abre, fecha + 1 - abre);
    }
  }
}

void TNFSeWebService::IncluirRpsAssinado(const std::string& x) {
  const std::string& P4 = prefixo4_;
  const TnfseProvedor p = provedor_;
  if (versaoNFSe_ == ve200) {
    if (UmWebService(p, {profintelISS, proSimplISSv2, proSmarAPDv23}))
      vNotas_ += "<" + P4 + "Rps" + Entre(x, "<" + P4 + "Rps", "</Signature>") + "</Signature></" +
                 P4 + "Rps>";
    else if (p == ProTecnos)
      vNotas_ += "<" + P4 + "Rps><" + P4 + "tcDeclaracaoPrestacaoServico" +
                 Entre(x, "<" + P4 + "tcDeclaracaoPrestacaoServico", "</Signature>") +
                 "</Signature></" + P4 + "tcDeclaracaoPrestacaoServico></" + P4 + "Rps>";
    else if (p == proFriburgo)
      vNotas_ += "<" + P4 + "Rps><" + P4 + "InfDeclaracaoPrestacaoServico Id=\"" +
                 Entre(x, "<Numero>", "</Numero>") + "\"" +
                 Entre(x, "<" + P4 + "InfDeclaracaoPrestacaoServico", "</Signature>") +
                 "</Signature></" + P4 + "Rps>";
    else
      vNotas_ += "<" + P4 + "Rps><" + P4 + "InfDeclaracaoPrestacaoServico" +
                 Entre(x, "<" + P4 + "InfDeclaracaoPrestacaoServico", "</Signature>") +
                 "</Signature></" + P4 + "Rps>";
    return;
  }
  if (p == proEgoverneISS)
    vNotas_ += "<rgm:NotaFiscal" + Entre(x, "<rgm:NotaFiscal", "</Signature>") +
               "</Signature></rgm:NotaFiscal>";
  else if (UmWebService(p, {proSMARAPD, proIPM, proGiap}))
    vNotas_ = x;
  else if (p == proGeisWeb)
    vNotas_ += "<" + P4 + "Rps" + Entre(x, "<" + P4 + "Rps", "</Signature>") + "</Signature></" +
               P4 + "Rps>";
  else
    vNotas_ += "<" + P4 + "Rps><" + P4 + "InfRps" + Entre(x, "<" + P4 + "InfRps", "</Signature>") +
               "</Signature></" + P4 + "Rps>";
}

void TNFSeWebService::IncluirRpsOriginal(const std::string& x) {
  const std::string& P4 = prefixo4_;
  const TnfseProvedor p = provedor_;
  if (versaoNFSe_ == ve200) {
    if (p == ProTecnos)
      vNotas_ += "<" + P4 + "Rps><" + P4 + "tcDeclaracaoPrestacaoServico" +
                 Entre(x, "<" + P4 + "tcDeclaracaoPrestacaoServico",
                       "</" + P4 + "tcDeclaracaoPrestacaoServico>") +
                 "</" + P4 + "tcDeclaracaoPrestacaoServico></" + P4 + "Rps>";
    else if (p == proCONAM || p == proGiap)
      vNotas_ += x;
    else if (p == proAgiliv2)
      vNotas_ += "<" + P4 + "DeclaracaoPrestacaoServico" +
                 Entre(x, "<" + P4 + "InfDeclaracaoPrestacaoServico",
                       "</" + P4 + "InfDeclaracaoPrestacaoServico>") +
                 "</" + P4 + "DeclaracaoPrestacaoServico>";
    else if (p == proSigep)
      vNotas_ += "<" + P4 + "credenciais>" +
                 Entre(x, "<" + P4 + "credenciais>", "</" + P4 + "InfDeclaracaoPrestacaoServico>") +
                 "</" + P4 + "InfDeclaracaoPrestacaoServico></" + P4 + "Rps>";
    else
      vNotas_ += "<" + P4 + "Rps><" + P4 + "InfDeclaracaoPrestacaoServico" +
                 Entre(x, "<" + P4 + "InfDeclaracaoPrestacaoServico",
                       "</" + P4 + "InfDeclaracaoPrestacaoServico>") +
                 "</" + P4 + "InfDeclaracaoPrestacaoServico></" + P4 + "Rps>";
    return;
  }
  if (UmWebService(p, {proIssDSF, proEquiplano, proAssessorPublico, proSiat}))
    vNotas_ += Trocar(x, kDeclaracao, "");
  else if (p == proAgili)
    vNotas_ += "<" + P4 + "DeclaracaoPrestacaoServico" +
               Entre(x, "<" + P4 + "InfDeclaracaoPrestacaoServico",
                     "</" + P4 + "InfDeclaracaoPrestacaoServico>") +
               "</" + P4 + "DeclaracaoPrestacaoServico>";
  else if (UmWebService(p, {proEL, proGoverna, proGeisWeb}))
    vNotas_ += x;
  else if (p == proEgoverneISS)
    vNotas_ += "<rgm:NotaFiscal>" + Entre(x, "<rgm:NotaFiscal>", "</rgm:NotaFiscal>") +
               "</rgm:NotaFiscal>";
  else if (UmWebService(p, {proInfisc, proInfiscv11}))
    vNotas_ += "<NFS-e" + Entre(x, "<NFS-e", "</NFS-e>") + "</NFS-e>";
  else if (p == proNFSeBrasil)
    vNotas_ += "<Rps>" + Trocar(Trocar(Trocar(x, "</Rps>", ""), "<Rps>", ""), "<InfRps>", "") +
               "</Rps>";
  else if (UmWebService(p, {proSP, proNotaBlu, proCTA}))
    vNotas_ += "<RPS xmlns=\"\"" + Entre(x, "<RPS", "</RPS>") + "</RPS>";
  else if (UmWebService(p, {proSMARAPD, proIPM, proLencois, proSigIss, proWebFisco}))
    vNotas_ = x;
  else
    vNotas_ += "<" + P4 + "Rps><" + P4 + "InfRps" + Entre(x, "<" + P4 + "InfRps", "</Rps>") + "</" +
               P4 + "Rps>";
}

void TNFSeWebService::VerificarDisponivel(const std::string& funcionalidade, bool isento) {
  if ((DadosMsg().empty() || dadosEnvelope_.empty()) && !isento)
    GerarException("A funcionalidade [" + funcionalidade +
                   "] não foi disponibilizada pelo provedor: " + Conf().Geral().xProvedor());
}

void TNFSeWebService::AssinarSeConfigurado(bool assinar, const std::string& docElemento,
                                           const std::string& infElemento,
                                           const std::string& falha) {
  if (!assinar || DadosMsg().empty()) return;
  AssinarDadosMsg(DadosMsg(), docElemento, infElemento, falha);
}

void TNFSeWebService::RelatarMensagem(const TMsgRetornoItem& m) {
  SetMsg(Msg() + m.Mensagem + kCRLF + m.Correcao + kCRLF);
  aMsg_ += std::string("Método..... : ") + LayOutNFSeDescricao(layout_) + kCRLF +
           "Código Erro : " + m.Codigo + kCRLF + "Mensagem... : " + m.Mensagem + kCRLF +
           "Correção... : " + m.Correcao + kCRLF + "Provedor... : " + Conf().Geral().xProvedor() +
           kCRLF;
}

// --- The answer ----------------------------------------------------------------------------

std::string TNFSeWebService::ConteudoPrimeiroElemento(const std::string& texto,
                                                      const std::string& nome) {
  std::string r = ConteudoSemPrefixo(texto, nome);
  if (!r.empty()) return r;
  const std::size_t p = texto.find(":" + nome);
  if (p == std::string::npos) return "";
  const std::size_t abre = texto.rfind('<', p);
  if (abre == std::string::npos) return "";
  std::string prefixo = texto.substr(abre + 1, p - abre - 1);
  if (!prefixo.empty() && prefixo.front() == '/') prefixo.erase(0, 1);
  return ConteudoSemPrefixo(texto, prefixo + ":" + nome);
}

std::string TNFSeWebService::ExtrairRetorno(const std::string& grupoMsg,
                                            const std::string& elemento) {
  const TConfigRemover& rem = Conf().Geral().ConfigRemover();
  std::string r = RetornoWS();
  r = Trocar(Trocar(r, "&lt;", "<"), "&gt;", ">");
  r = Trocar(Trocar(r, "lt;", "<"), "gt;", ">");
  if (rem.Tabulacao) r = Trocar(r, "#9", "");
  if (rem.QuebradeLinhaRetorno)
    r = Trocar(Trocar(Trocar(Trocar(r, "\n", ""), "\r", ""), "&#xD;", ""), "&#xd;", "");
  if (rem.TagQuebradeLinhaUnica)
    r = Trocar(Trocar(Trocar(r, "<br&amp;>", ""), "lt;brgt;", ""), "</>", "");
  if (rem.EComercial) {
    r = Trocar(r, "&amp;", "");
    if (provedor_ == proIPM) r = Trocar(r, "&", "");
  }
  r = Trocar(Trocar(r, "<![CDATA[", ""), "]]>", "");
  const auto semInstrucao = [](std::string s) {
    const std::size_t i = s.find("<?");
    if (i != std::string::npos) {
      const std::size_t f = s.find("?>", i);
      if (f != std::string::npos) s.erase(i, f + 2 - i);
    }
    return s;
  };
  r = semInstrucao(r);
  r = RetirarEspacosEntreTags(r);
  SetRetornoWS(r);

  std::string dec = r;
  static const char* const kEntidades[][2] = {
      {"&lt;", "<"},    {"&gt;", ">"},    {"&quot;", "\""}, {"&#39;", "'"},  {"&#45;", "-"},
      {"&apos;", "'"},  {"&aacute;", "á"}, {"&Aacute;", "Á"}, {"&acirc;", "â"}, {"&Acirc;", "Â"},
      {"&atilde;", "ã"}, {"&Atilde;", "Ã"}, {"&agrave;", "à"}, {"&Agrave;", "À"}, {"&eacute;", "é"},
      {"&Eacute;", "É"}, {"&ecirc;", "ê"}, {"&Ecirc;", "Ê"}, {"&iacute;", "í"}, {"&Iacute;", "Í"},
      {"&oacute;", "ó"}, {"&Oacute;", "Ó"}, {"&otilde;", "õ"}, {"&Otilde;", "Õ"}, {"&ocirc;", "ô"},
      {"&Ocirc;", "Ô"}, {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"}, {"&Uuml;", "Ü"},
      {"&ccedil;", "ç"}, {"&Ccedil;", "Ç"}, {"&amp;", "&"}};
  for (const auto& e : kEntidades) dec = Trocar(dec, e[0], e[1]);
  if (provedor_ == proNFSeBrasil) dec = rtl::Cp1252ToUtf8(rtl::Utf8ToCp1252(dec));
  if (Conf().Geral().RetirarAcentos()) dec = SemAcentos(dec);

  std::string corpo;
  if (!grupoMsg.empty()) {
    corpo = ConteudoPrimeiroElemento(dec, grupoMsg);
  } else {
    for (const char* nome : {"return", "ns:return", "outputXML", "RetornoXML", "s:Body",
                             "soap:Body", "env:Body", "soapenv:Body", "SOAP-ENV:Body"})
      if (!(corpo = ConteudoPrimeiroElemento(dec, nome)).empty()) break;
  }
  if (corpo.empty()) corpo = dec;
  corpo = semInstrucao(corpo);
  if (!elemento.empty()) {
    const std::string dentro = ConteudoPrimeiroElemento(corpo, elemento);
    if (!dentro.empty()) return dentro;
  }
  return corpo;
}

std::string TNFSeWebService::MontarXmlNFSeRetornada(const std::string& xml) const {
  std::string r = Trocar(Conf().Geral().ConfigGeral().RetornoNFSe, "%NomeURL_P%",
                         Conf().Geral().xNomeURL_P());
  return Trocar(r, "%DadosNFSe%", xml);
}

bool TNFSeWebService::TratarNotasRetornadas() {
  TConfiguracoesNFSe& conf = Conf();
  retornoNFSe_ = std::make_unique<TRetornoNFSe>();
  TRetornoNFSe& ret = *retornoNFSe_;
  ret.Leitor().SetArquivo(RetWS());
  ret.Provedor = provedor_;
  ret.TabServicosExt = conf.Arquivos().TabServicosExt();
  ret.PathIniCidades = conf.Geral().PathIniCidades();
  ret.LerXml();

  TNotasFiscais& notas = NotasFiscais();
  TListaNFSe& lista = ret.ListaNFSe();
  const auto inteiro = [](const std::string& s) -> int64_t {
    const std::string t = rtl::Trim(s);
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
      return 0;
    return std::stoll(t);
  };
  for (int j = 0; j < lista.CompNFSe.Count(); ++j) {
    const TNFSe& r = lista.CompNFSe.Items(j).NFSe;
    if (provedor_ == proGoiania && conf.WebServices().Ambiente() == dfe::taHomologacao)
      for (int i = 0; i < notas.Count(); ++i) {
        notas.Items(i).NFSe().IdentificacaoRps.Numero = "14";
        notas.Items(i).NFSe().IdentificacaoRps.Serie = "UNICA";
      }
    NotaFiscal* alvo = nullptr;
    for (int i = 0; i < notas.Count() && !alvo; ++i) {
      const TNFSe& n = notas.Items(i).NFSe();
      const bool mesmoNumero = inteiro(n.IdentificacaoRps.Numero) == inteiro(r.IdentificacaoRps.Numero);
      if (UmWebService(provedor_, {proEquiplano, proEL, proNFSeBrasil, proSMARAPD})) {
        if (mesmoNumero) alvo = &notas.Items(i);
      } else if (mesmoNumero && n.IdentificacaoRps.Serie == r.IdentificacaoRps.Serie &&
                 (n.IdentificacaoRps.Tipo == r.IdentificacaoRps.Tipo || n.InfID.ID == r.InfID.ID)) {
        alvo = &notas.Items(i);
      }
    }
    if (!alvo) alvo = &notas.Add();
    NotaFiscal& nota = *alvo;
    TNFSe& n = nota.NFSe();
    nota.SetConfirmada(true);
    n.XML = r.XML;
    n.InfID.ID = r.InfID.ID;
    if (layout_ == LayNfseGerar || layout_ == LayNfseRecepcaoLoteSincrono) {
      Protocolo = r.Protocolo;
      if (!(provedor_ == ProTecnos && r.NumeroLote == "0")) {
        if (provedor_ != proSMARAPD) n.NumeroLote = r.NumeroLote;
        n.dhRecebimento = r.dhRecebimento;
        n.Protocolo = r.Protocolo;
      }
    }
    if (layout_ == LayNfseConsultaLote || layout_ == LayNfseGerar ||
        (layout_ == LayNfseConsultaNfseRps && provedor_ == proISSNet)) {
      n.Situacao = r.Situacao;
      loteNaoProc_ = r.Situacao == "2";
    }
    if (provedor_ == proInfiscv11) n.ChaveNFSe = r.ChaveNFSe;
    n.Link = r.Link;
    n.CodigoVerificacao = r.CodigoVerificacao;
    n.Numero = r.Numero;
    n.Competencia = r.Competencia;
    n.NfseSubstituida = r.NfseSubstituida;
    n.OutrasInformacoes = r.OutrasInformacoes;
    n.DataEmissao = r.DataEmissao;
    n.DataEmissaoRps = r.DataEmissaoRps;
    n.ValoresNfse = r.ValoresNfse;
    n.Servico.xItemListaServico = r.Servico.xItemListaServico;
    n.PrestadorServico.RazaoSocial = r.PrestadorServico.RazaoSocial;
    n.PrestadorServico.NomeFantasia = r.PrestadorServico.NomeFantasia;
    n.PrestadorServico.IdentificacaoPrestador.Cnpj = r.PrestadorServico.IdentificacaoPrestador.Cnpj;
    n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal =
        r.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal;
    n.IdentificacaoRps = r.IdentificacaoRps;
    n.PrestadorServico.Endereco = r.PrestadorServico.Endereco;
    n.PrestadorServico.Contato.Telefone = r.PrestadorServico.Contato.Telefone;
    n.PrestadorServico.Contato.Email = r.PrestadorServico.Contato.Email;
    n.Tomador.IdentificacaoTomador.CpfCnpj = r.Tomador.IdentificacaoTomador.CpfCnpj;
    n.Tomador.IdentificacaoTomador.InscricaoMunicipal =
        r.Tomador.IdentificacaoTomador.InscricaoMunicipal;
    n.Tomador.RazaoSocial = r.Tomador.RazaoSocial;
    n.Tomador.Endereco = r.Tomador.Endereco;
    n.Tomador.Contato.Telefone = r.Tomador.Contato.Telefone;
    n.Tomador.Contato.Email = r.Tomador.Contato.Email;
    n.Servico.ItemListaServico = r.Servico.ItemListaServico;
    n.Servico.CodigoCnae = r.Servico.CodigoCnae;
    n.Servico.CodigoTributacaoMunicipio = r.Servico.CodigoTributacaoMunicipio;
    n.Servico.Discriminacao = r.Servico.Discriminacao;
    n.Servico.CodigoMunicipio = r.Servico.CodigoMunicipio;
    n.Servico.ExigibilidadeISS = r.Servico.ExigibilidadeISS;
    TValores& v = n.Servico.Valores;
    const TValores& rv = r.Servico.Valores;
    v.ValorServicos = rv.ValorServicos;
    v.ValorDeducoes = rv.ValorDeducoes;
    v.ValorPis = rv.ValorPis;
    v.ValorCofins = rv.ValorCofins;
    v.ValorInss = rv.ValorInss;
    v.ValorIr = rv.ValorIr;
    v.ValorCsll = rv.ValorCsll;
    v.IssRetido = rv.IssRetido;
    v.ValorIss = rv.ValorIss;
    v.OutrasRetencoes = rv.OutrasRetencoes;
    v.BaseCalculo = rv.BaseCalculo;
    v.Aliquota = rv.Aliquota;
    v.ValorLiquidoNfse = rv.ValorLiquidoNfse;
    v.ValorIssRetido = rv.ValorIssRetido;
    v.DescontoCondicionado = rv.DescontoCondicionado;
    v.DescontoIncondicionado = rv.DescontoIncondicionado;
    n.NfseCancelamento.DataHora = r.NfseCancelamento.DataHora;
    n.NfseCancelamento.Pedido.CodigoCancelamento = r.NfseCancelamento.Pedido.CodigoCancelamento;
    n.Cancelada = r.Cancelada;
    n.Status = r.Status;
    n.NfseSubstituidora = r.NfseSubstituidora;

    const std::string xml = provedor_ == proSigIss ? n.XML : MontarXmlNFSeRetornada(r.XML);
    const rtl::TDateTime data = conf.Arquivos().EmissaoPathNFSe() ? r.DataEmissao : rtl::Date();
    const std::string cnpj = rtl::OnlyNumber(r.PrestadorServico.IdentificacaoPrestador.Cnpj);
    const std::string ie = rtl::OnlyNumber(r.PrestadorServico.IdentificacaoPrestador.InscricaoEstadual);
    const std::string nome =
        conf.Arquivos().NomeLongoNFSe()
            ? MontarChaveNFSe(conf.WebServices().UFCodigo(), cnpj, 56, inteiro(r.Numero),
                              r.DataEmissao) + "-nfse.xml"
            : r.Numero + r.IdentificacaoRps.Serie + "-nfse.xml";
    std::string pasta = conf.Arquivos().GetPathNFSe(data, cnpj, ie);
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    nota.SetNomeArq(pasta + nome);
    nota.SetXMLNFSe(xml);
    if (conf.Arquivos().Salvar()) componente_.Gravar(nome, xml, pasta, true);
  }

  if (lista.CompNFSe.Count() == 0) {
    dataRecebimento_ = 0;
  } else {
    const TNFSe& primeira = lista.CompNFSe.Items(0).NFSe;
    dataRecebimento_ = primeira.dhRecebimento != 0 ? primeira.dhRecebimento : primeira.DataEmissao;
    if (UmWebService(provedor_, {proGovDigital, proInfisc, proNFSeBrasil, proVersaTecnologia, proInfiscv11}))
      Protocolo = primeira.Protocolo;
    if (Protocolo.empty() && UmWebService(provedor_, {ProTecnos, proIPM, proTiplanv2}))
      Protocolo = primeira.Protocolo;
  }

  SetMsg("");
  aMsg_.clear();
  const std::string legenda = LayOutNFSeDescricao(layout_);
  const std::string& prov = conf.Geral().xProvedor();
  std::string ultimoCodigo;
  if (lista.MsgRetorno.Count() == 0) {
    if (lista.CompNFSe.Count() == 0)
      aMsg_ = std::string("Método........ : ") + legenda + kCRLF + "Recebimento... : " +
              DataHoraTexto(dataRecebimento_) + kCRLF + "Protocolo..... : " + Protocolo + kCRLF +
              "Provedor...... : " + prov + kCRLF;
    else
      aMsg_ = std::string("Método........ : ") + legenda + kCRLF + "Situação...... : " +
              lista.CompNFSe.Items(0).NFSe.Situacao + kCRLF + "Recebimento... : " +
              DataHoraTexto(dataRecebimento_) + kCRLF + "Protocolo..... : " + Protocolo + kCRLF +
              "Provedor...... : " + prov + kCRLF;
  } else {
    for (int i = 0; i < lista.MsgRetorno.Count(); ++i) {
      const TMsgRetornoItem& m = lista.MsgRetorno.Items(i);
      if (provedor_ != proMegaSoft && (m.Codigo == "L000" || m.Codigo == "A0000")) continue;
      RelatarMensagem(m);
      ultimoCodigo = m.Codigo;
    }
  }

  if (UmWebService(provedor_, {proIssDSF, proSiat})) return ultimoCodigo == "203" || dataRecebimento_ != 0;
  if (UmWebService(provedor_, {proEgoverneISS, proSigIss, proiiBrasilv2})) return lista.MsgRetorno.Count() == 0;
  if (UmWebService(provedor_, {proSP, proNotaBlu, proGiap})) return rtl::UpperCase(lista.Sucesso) == "TRUE";
  return dataRecebimento_ != 0;
}

}  // namespace nfse_legacy
