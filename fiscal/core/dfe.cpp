#include "fiscal/core/dfe.h"

#include <algorithm>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/ws_textos.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

// "." for the version texts of keys and schema names, whatever the process default.
const rtl::TFormatSettings& FormatoVersao() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return fs;
}

// Two decimals with ".": 4 gives "4.00".
std::string VersaoComDuasCasas(double versao) {
  return rtl::FormatFloat("0.00", versao, FormatoVersao());
}

// A version written with "." or ","; 0 when it is not a number.
double LerVersao(const std::string& texto) {
  double v = 0;
  if (!rtl::TryStrToFloat(rtl::StringReplace(texto, ",", ".", rtl::rfReplaceAll), v,
                          FormatoVersao()))
    return 0;
  return v;
}

std::string Aspas(const std::string& s) { return "\"" + s + "\""; }

// The text without a leading XML declaration (from "<?xml" to the next "?>").
std::string SemDeclaracaoXML(const std::string& xml) {
  const std::size_t inicio = xml.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos || xml.compare(inicio, 5, "<?xml") != 0) return xml;
  const std::size_t fim = xml.find("?>", inicio);
  if (fim == std::string::npos) return xml;
  return xml.substr(fim + 2);
}

// The content as saved: UTF-8 with a UTF-8 declaration. A declaration naming another
// encoding is replaced rather than doubled.
std::string ConteudoParaGravar(const std::string& conteudo, bool conteudoEhUTF8) {
  if (ws::DeclaraUTF8(conteudo)) return conteudo;
  const std::string corpo = SemDeclaracaoXML(conteudo);
  return ws::kDeclaracaoUTF8 + (conteudoEhUTF8 ? corpo : rtl::DecodeAnsiFallback(corpo));
}

// The text without its HTML tags (every "<...>" run).
std::string SemTagsHTML(const std::string& html) {
  std::string texto;
  texto.reserve(html.size());
  bool dentro = false;
  for (char c : html) {
    if (c == '<')
      dentro = true;
    else if (c == '>' && dentro)
      dentro = false;
    else if (!dentro)
      texto += c;
  }
  return texto;
}

// `visitadas` holds ";" before each visited name; names compare without case, as the INI's.
bool ContemSessao(const std::string& visitadas, const std::string& sessao) {
  std::string lista = rtl::UpperCase(visitadas);
  lista += ';';
  std::string alvo(1, ';');
  alvo += rtl::UpperCase(sessao);
  alvo += ';';
  return lista.find(alvo) != std::string::npos;
}

}  // namespace

// --- Links --------------------------------------------------------------------------------

TDFeComponenteVinculado::~TDFeComponenteVinculado() {
  const std::vector<TRUViDFe*> observadores = std::move(observadores_);
  observadores_.clear();
  for (TRUViDFe* observador : observadores) observador->ComponenteRemovido(this);
}

void TRUViDFe::FreeNotification(TDFeComponenteVinculado& componente) {
  if (std::find(vigiados_.begin(), vigiados_.end(), &componente) == vigiados_.end())
    vigiados_.push_back(&componente);
  auto& obs = componente.observadores_;
  if (std::find(obs.begin(), obs.end(), this) == obs.end()) obs.push_back(this);
}

void TRUViDFe::RemoveFreeNotification(TDFeComponenteVinculado& componente) {
  std::erase(vigiados_, &componente);
  std::erase(componente.observadores_, this);
}

void TRUViDFe::ComponenteRemovido(const TDFeComponenteVinculado* removido) {
  std::erase(vigiados_, removido);
  Notification(removido);
}

void TRUViDFe::Ligar(TDFeComponenteVinculado* antigo, TDFeComponenteVinculado* novo) {
  if (antigo) RemoveFreeNotification(*antigo);
  if (novo) FreeNotification(*novo);
}

void TRUViDFe::SetMAIL(TZORiDudi* mail) {
  if (mail == mail_) return;
  Ligar(mailVinculo_, mail);
  mail_ = mail;
  mailVinculo_ = mail;
}

void TRUViDFe::SetIntegrador(TRUViIntegrador* integrador) {
  if (integrador == integrador_) return;
  Ligar(integradorVinculo_, integrador);
  integrador_ = integrador;
  integradorVinculo_ = integrador;
}

void TRUViDFe::Notification(const TDFeComponenteVinculado* removido) {
  // Compared through the base pointers taken while the objects were whole: converting a
  // pointer to an object whose derived part is gone is not allowed.
  if (mail_ && mailVinculo_ == removido) {
    mail_ = nullptr;
    mailVinculo_ = nullptr;
  } else if (integrador_ && integradorVinculo_ == removido) {
    integrador_ = nullptr;
    integradorVinculo_ = nullptr;
  }
}

// --- Life ---------------------------------------------------------------------------------

TRUViDFe::TRUViDFe()
    : TRUViDFe([](TRUViDFe& owner) { return std::make_unique<TConfiguracoes>(&owner); }) {}

TRUViDFe::TRUViDFe(const TCriarConfiguracoes& criar) {
  if (criar) configuracoes_ = criar(*this);
  if (!configuracoes_) configuracoes_ = std::make_unique<TConfiguracoes>(this);

  ssl_ = std::make_unique<TDFeSSL>();
  const TCertificadosConf& cert = configuracoes_->Certificados();
  ssl_->SetURLPFX(cert.URLPFX());
  ssl_->SetArquivoPFX(cert.ArquivoPFX());
  ssl_->SetDadosPFX(cert.DadosPFX());
  ssl_->SetNumeroSerie(cert.NumeroSerie());
  ssl_->SetSenha(cert.Senha());
  ssl_->SetNameSpaceURI(GetNameSpaceURI());
  const TWebServicesConf& ws = configuracoes_->WebServices();
  ssl_->SetProxyHost(ws.ProxyHost());
  ssl_->SetProxyPort(ws.ProxyPort());
  ssl_->SetProxyUser(ws.ProxyUser());
  ssl_->SetProxyPass(ws.ProxyPass());
  ssl_->SetTimeOut(ws.TimeOut());
  ssl_->SetTimeOutPorThread(ws.TimeOutPorThread());
  const TGeralConf& geral = configuracoes_->Geral();
  ssl_->SetSSLCryptLib(geral.SSLCryptLib());
  ssl_->SetSSLHttpLib(geral.SSLHttpLib());
  ssl_->SetSSLXmlSignLib(geral.SSLXmlSignLib());

  // Named now, loaded at the first lookup: the configuration (a document's own) has already
  // set its ResourceName, on which the default IniServicos depends.
  iniServicos_ = std::make_unique<rtl::TMemIniFile>();
  iniServicos_->Rename(configuracoes_->Arquivos().IniServicos(), false);
}

TRUViDFe::~TRUViDFe() {
  for (TDFeComponenteVinculado* vigiado : vigiados_) std::erase(vigiado->observadores_, this);
}

const TDFeSSLAntesDeAssinar& TRUViDFe::OnAntesDeAssinar() const { return ssl_->AntesDeAssinar(); }

void TRUViDFe::SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar handler) {
  ssl_->SetAntesDeAssinar(std::move(handler));
}

// --- Services INI -------------------------------------------------------------------------

void TRUViDFe::CarregarIniServicos(bool somenteSeNaoCarregado) {
  if (somenteSeNaoCarregado && iniServicosCarregado_) return;
  TWebServicesConf& ws = configuracoes_->WebServices();
  if (ws.Params().Count() == 0) ws.LerParams();
  iniServicos_->SetStrings(ws.Params());
  iniServicosCarregado_ = true;
}

void TRUViDFe::LerServicoChaveDeParams(const std::string& nomeSessao,
                                       const std::string& nomeServico, double& versao,
                                       std::string& url) {
  url.clear();
  const double pedida = versao;
  CarregarIniServicos(true);
  if (!iniServicos_->SectionExists(nomeSessao)) return;

  const std::string base = rtl::UpperCase(nomeServico) + "_";
  std::string chave = base + VersaoComDuasCasas(pedida);
  double encontrada = iniServicos_->ReadString(nomeSessao, chave, "").empty() ? 0 : pedida;
  if (encontrada == 0) {
    // The highest version not above the one asked for.
    rtl::TStringList chaves;
    iniServicos_->ReadSection(nomeSessao, chaves);
    for (const std::string& candidata : chaves) {
      if (!rtl::StartsStr(base, rtl::UpperCase(candidata))) continue;
      if (iniServicos_->ReadString(nomeSessao, candidata, "").empty()) continue;
      const double n = LerVersao(candidata.substr(base.size()));
      if (n > encontrada && n <= pedida) {
        encontrada = n;
        chave = candidata;
      }
    }
  }
  versao = encontrada;
  url = iniServicos_->ReadString(nomeSessao, encontrada > 0 ? chave : nomeServico, "");
}

void TRUViDFe::LerDeParams(const std::string& nomeSessao, const std::string& nomeServico,
                           double& versao, std::string& servico) {
  LerServicoChaveDeParams(nomeSessao, nomeServico, versao, servico);
}

void TRUViDFe::LerServicoDeParams(const std::string& modeloDFe, const std::string& uf,
                                  TRUViTipoAmbiente tipoAmbiente,
                                  const std::string& nomeServico, double& versao,
                                  std::string& url, std::string& servico,
                                  std::string& soapAction) {
  if (modeloDFe.empty()) throw ERUViDFeException("ModeloDFe não pode ser vazio");
  if (uf.empty()) throw ERUViDFeException("UF não pode ser vazia");

  std::string sessao =
      modeloDFe + "_" + uf + "_" + (tipoAmbiente == taHomologacao ? "H" : "P");
  double w = versao;
  // The version found for the address carries into the WSDL and action lookups.
  const auto buscar = [&] {
    LerServicoChaveDeParams(sessao, nomeServico, w, url);
    LerServicoChaveDeParams(iniServicos_->ReadString(sessao, "WSDL", ""), nomeServico, w,
                            servico);
    LerServicoChaveDeParams(iniServicos_->ReadString(sessao, "SoapAction", ""), nomeServico, w,
                            soapAction);
  };
  buscar();

  const std::string& recurso = configuracoes_->WebServices().ResourceName();
  std::string visitadas;
  while (url.empty()) {
    if (ContemSessao(visitadas, sessao))
      throw ERUViDFeException("Redirecionamento circular detectado: Sessão " + Aspas(sessao) +
                              " no arquivo " + Aspas(recurso));
    visitadas += ";" + sessao;
    if (!iniServicos_->SectionExists(sessao))
      throw ERUViDFeException("Sessão " + Aspas(sessao) + ", não encontrada no arquivo " +
                              Aspas(recurso));
    const std::string usar = iniServicos_->ReadString(sessao, "Usar", "");
    if (usar.empty())
      throw ERUViDFeException("URL para o serviço " + Aspas(nomeServico) +
                              " não encontrada na sessão " + Aspas(sessao) + " no arquivo " +
                              Aspas(recurso));
    sessao = usar;
    w = versao;
    buscar();
  }

  const std::string schema = NomeServicoToNomeSchema(nomeServico);
  if (!schema.empty()) {
    double versaoSchema = versao;
    std::string arquivo;
    LocalizarSchema(schema, versaoSchema, arquivo);
    if (versaoSchema > 0) w = versaoSchema;
  }
  if (w > 0) versao = w;
}

void TRUViDFe::LerServicoDeParams(const std::string& modeloDFe, const std::string& uf,
                                  TRUViTipoAmbiente tipoAmbiente,
                                  const std::string& nomeServico, double& versao,
                                  std::string& url) {
  std::string servico, soapAction;
  LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versao, url, servico, soapAction);
}

double TRUViDFe::LerVersaoDeParams(const std::string& modeloDFe, const std::string& uf,
                                   TRUViTipoAmbiente tipoAmbiente,
                                   const std::string& nomeServico, double versaoBase) {
  double versao = versaoBase;
  std::string url;
  LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versao, url);
  return versao;
}

std::string TRUViDFe::LerURLDeParams(const std::string& modeloDFe, const std::string& uf,
                                     TRUViTipoAmbiente tipoAmbiente,
                                     const std::string& nomeServico, double versaoBase) {
  double versao = versaoBase;
  std::string url;
  LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versao, url);
  return url;
}

// --- Schemas ------------------------------------------------------------------------------

std::string TRUViDFe::NomeServicoToNomeSchema(const std::string&) const { return ""; }

std::string TRUViDFe::ExtrairVersaoDoNomeSchema(const std::string& nomeArquivo) const {
  const std::size_t p = nomeArquivo.find(separadorVersaoSchema_);
  if (p == std::string::npos) return "";
  const std::string resto = nomeArquivo.substr(p + separadorVersaoSchema_.size());
  const std::size_t fim = resto.find(".xsd");
  return fim == std::string::npos ? resto : resto.substr(0, fim);
}

std::string TRUViDFe::VersaoSchemaToStr(double versao) const {
  return versao > 0 ? VersaoComDuasCasas(versao) : "";
}

double TRUViDFe::StrToVersaoSchema(const std::string& versao) const { return LerVersao(versao); }

void TRUViDFe::LocalizarSchema(const std::string& nomeSchema, double& versao,
                               std::string& arqSchema) {
  if (nomeSchema.empty()) return;
  double achada = 0;
  arqSchema.clear();

  const std::string pasta = configuracoes_->Arquivos().PathSchemas();
  if (pasta != pastaSchemas_) {
    schemas_.Clear();
    pastaSchemas_ = pasta;
  }
  if (schemas_.Count() == 0) {
    if (!pasta.empty())
      for (const std::string& arquivo : rtl::FindFiles(pasta, "*.xsd"))
        if (rtl::SameText(rtl::ExtractFileExt(arquivo), ".xsd"))
          schemas_.Add(rtl::ExtractFileName(arquivo));
    if (schemas_.Count() == 0)
      throw ERUViDFeException("Nenhum arquivo de Schema encontrado na pasta: \n" + pasta);
    schemas_.Sort();
  }

  const std::string prefixo = nomeSchema + separadorVersaoSchema_;
  const std::string exato =
      versao != 0 ? prefixo + VersaoSchemaToStr(versao) + ".xsd" : nomeSchema + ".xsd";
  std::string nome;
  const int i = schemas_.IndexOf(exato);
  if (i >= 0) {
    nome = schemas_[i];
    achada = versao;
  } else if (versao > 0) {
    for (const std::string& candidato : schemas_) {
      if (!rtl::StartsStr(prefixo, candidato)) continue;
      const double n = StrToVersaoSchema(ExtrairVersaoDoNomeSchema(candidato));
      if (n > 0 && n > achada && n <= versao) {
        achada = n;
        nome = candidato;
      }
    }
  }
  versao = achada;
  if (!nome.empty()) arqSchema = pasta + nome;
}

std::string TRUViDFe::GetNomeModeloDFe() const { return ""; }
std::string TRUViDFe::GetNameSpaceURI() const { return ""; }

// --- Files and mail -----------------------------------------------------------------------

bool TRUViDFe::Gravar(const std::string& nomeArquivo, const std::string& conteudoXML,
                      const std::string& aPath, bool conteudoEhUTF8) {
  try {
    const std::string nome = rtl::ExtractFileName(nomeArquivo);
    if (nome.empty()) throw ERUViDFeException("Nome de arquivo não informado");
    std::string pasta = rtl::ExtractFilePath(nomeArquivo);
    if (pasta.empty()) pasta = aPath;
    if (pasta.empty()) pasta = configuracoes_->Arquivos().PathSalvar();
    pasta = rtl::Trim(pasta);
    if (!pasta.empty()) {
      pasta = rtl::IncludeTrailingPathDelimiter(pasta);
      if (!rtl::ForceDirectories(pasta))
        throw rtl::EFCreateError("Cannot create folder \"" + pasta + "\"");
    }
    const std::string conteudo =
        ConteudoParaGravar(rtl::StringReplace(conteudoXML, "<-><->", "", rtl::rfReplaceAll),
                           conteudoEhUTF8);
    rtl::WriteFileBytes(pasta + nome, conteudo);
    return true;
  } catch (const ERUViDFeException& e) {
    bool tratado = false;
    FazerLog("ERRO: " + e.Message, tratado);
    if (!tratado) throw;
  } catch (const std::exception& e) {
    GerarException("Erro ao salvar.", &e);
  }
  return false;
}

void TRUViDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                           const rtl::TStringList* anexos, rtl::TStream* streamNFe,
                           const std::string& nomeArq, const rtl::TStringList* sReplyTo,
                           const rtl::TStringList* sBCC) {
  if (!mail_) throw ERUViDFeException("Componente ZORiDudi não associado");
  TZORiDudi& mail = *mail_;
  mail.Clear();
  mail.AddAddress(sPara);
  mail.SetSubject(sAssunto);
  if (sMensagem) {
    mail.SetBody(sMensagem->Text());
    mail.SetAltBody(SemTagsHTML(sMensagem->Text()));
  }
  mail.ClearAttachments();
  if (streamNFe) mail.AddAttachment(*streamNFe, nomeArq);
  if (anexos)
    for (const std::string& arquivo : *anexos) mail.AddAttachment(arquivo);
  if (sCC)
    for (const std::string& email : *sCC) mail.AddCC(email);
  if (sBCC)
    for (const std::string& email : *sBCC) mail.AddBCC(email);
  if (sReplyTo)
    for (const std::string& email : *sReplyTo) mail.AddReplyTo(email);
  mail.Send();
}

// --- Log and errors -----------------------------------------------------------------------

void TRUViDFe::FazerLog(const std::string& msg, bool& tratado) {
  tratado = false;
  if (!msg.empty() && onGerarLog_) onGerarLog_(msg, tratado);
}

void TRUViDFe::GerarException(const std::string& msg, const std::exception* e) {
  std::string texto = msg;
  if (e) texto = msg.empty() ? std::string(e->what()) : msg + "\n" + e->what();
  bool tratado = false;
  FazerLog("ERRO: " + texto, tratado);
  if (!tratado) throw ERUViDFeException::CreateDef(texto);
}

}  // namespace dfe
