#include "fiscal/sat/sat.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "fiscal/core/dfe_mail.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/sat/cfe_ini.h"
#include "fiscal/sat/integrador.h"
#include "fiscal/sat/print/sat_extrato.h"
#include "fiscal/sat/sat_dinamico.h"
#include "fiscal/sat/sat_mfe.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

const char* const kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The data as UTF-8 XML with its declaration (kept when it already declares UTF-8).
std::string ParaXMLUTF8(const std::string& dados) {
  if (DeclaraUTF8(dados)) return dados;
  return std::string(kDeclaracaoUTF8) + TextoUTF8(RemoverDeclaracaoXML(dados));
}

std::string Formatar(const char* fmt, int a, int b = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

// Blanks the contents of the named elements of an XML text.
std::string OcultarElementos(std::string xml, std::initializer_list<const char*> nomes) {
  for (const char* nome : nomes) {
    const std::string abre = std::string("<") + nome + ">";
    const std::string fecha = std::string("</") + nome + ">";
    std::size_t p = 0;
    while ((p = xml.find(abre, p)) != std::string::npos) {
      const std::size_t ini = p + abre.size();
      const std::size_t fim = xml.find(fecha, ini);
      if (fim == std::string::npos) break;
      xml.erase(ini, fim - ini);
      p = ini + fecha.size();
    }
  }
  return xml;
}

}  // namespace

std::string OcultarSegredosRede(const std::string& xml) {
  return OcultarElementos(xml, {"codigo", "senha", "proxy_senha"});
}

TRUViSAT::TRUViSAT()
    : config_(std::make_unique<TRUViSATConfig>(*this)),
      configArquivos_(std::make_unique<TRUViSATConfigArquivos>(*this)),
      rede_(std::make_unique<TRede>()),
      ssl_(std::make_unique<dfe::TDFeSSL>()),
      cfe_(std::make_unique<TCFe>()),
      cfeCanc_(std::make_unique<TCFeCanc>()),
      driver_(std::make_unique<TRUViSATClass>(*this)) {}

TRUViSAT::~TRUViSAT() {
  if (extrato_) {
    TRUViSATExtratoClass* e = extrato_;
    extrato_ = nullptr;
    e->SetRUViSAT(nullptr);
  }
  driver_.reset();
}

void TRUViSAT::SetModelo(TRUViSATModelo modelo) {
  if (modelo == modelo_) return;
  if (inicializado_) throw ERUViSATErro("Não é possível mudar o Modelo com o SAT Inicializado");
  if (modelo == mfe_Integrador_XML && !integrador_)
    throw ERUViSATErro("Componente RUViIntegrador não atribuido a RUViSAT");
  driver_.reset();
  switch (modelo) {
    case satDinamico_cdecl: driver_ = std::make_unique<TRUViSATDinamico_cdecl>(*this); break;
    case satDinamico_stdcall: driver_ = std::make_unique<TRUViSATDinamico_stdcall>(*this); break;
    case mfe_Integrador_XML: driver_ = std::make_unique<TRUViSATMFe_integrador_XML>(*this); break;
    default: driver_ = std::make_unique<TRUViSATClass>(*this); break;
  }
  modelo_ = modelo;
}

void TRUViSAT::SetNomeDLL(const std::string& nome) {
  if (nome == nomeDLL_) return;
  nomeDLL_ = rtl::Trim(nome);
}

void TRUViSAT::SetIntegrador(TRUViIntegrador* integrador) { integrador_ = integrador; }

void TRUViSAT::SetExtrato(TRUViSATExtratoClass* extrato) {
  if (extrato == extrato_) return;
  TRUViSATExtratoClass* antigo = extrato_;
  extrato_ = extrato;
  if (antigo && antigo->RUViSAT() == this) antigo->SetRUViSAT(nullptr);
  if (extrato && extrato->RUViSAT() != this) extrato->SetRUViSAT(this);
}

std::string TRUViSAT::codigoDeAtivacao() const {
  std::string chave;
  if (OnGetcodigoDeAtivacao) OnGetcodigoDeAtivacao(chave);
  return chave;
}

std::string TRUViSAT::signAC() const {
  std::string chave;
  if (OnGetsignAC) OnGetsignAC(chave);
  return chave;
}

void TRUViSAT::SetAguardando(bool v) {
  if (v == aguardando_) return;
  aguardando_ = v;
  if (OnAguardandoRespostaChange) OnAguardandoRespostaChange();
}

// --- Lifecycle -------------------------------------------------------------------------------

void TRUViSAT::Inicializar() {
  if (inicializado_) return;
  if (modelo_ == satNenhum) throw ERUViSATErro("Modelo de SAT não definido");
  driver_->Inicializar();
  gerador_.seed(static_cast<unsigned>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  DoLog("RUViSAT.Inicializado");
  inicializado_ = true;
  aguardando_ = false;
  prefixoCFe_ = "CFe";
  if (config_->infCFe_versaoDadosEnt <= 0) config_->infCFe_versaoDadosEnt = VerificarVersaoSAT(0);
}

void TRUViSAT::DesInicializar() {
  if (!inicializado_) return;
  driver_->DesInicializar();
  DoLog("RUViSAT.DesInicializado");
  inicializado_ = false;
  status_.Clear();
  resposta_.Clear();
  rede_->Clear();
}

// --- The bracket -----------------------------------------------------------------------------

int TRUViSAT::GerarnumeroSessao() {
  std::uniform_int_distribution<int> d(0, 999998);
  int n = d(gerador_);
  if (OnGetNumeroSessao) OnGetNumeroSessao(n);
  numeroSessao_ = n;
  return n;
}

void TRUViSAT::DoLog(const std::string& linha) {
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(linha, tratado);
  if (tratado || ArqLOG.empty()) return;
  try {
    const std::string texto =
        rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) + " - " + linha + "\r\n";
    rtl::AppendFileBytes(ArqLOG, texto);
  } catch (const rtl::Exception&) {
    // A log that cannot be written never stops a command.
  }
}

void TRUViSAT::IniciaComando() {
  if (!inicializado_) throw ERUViSATErro("RUViSAT não foi inicializado corretamente");
  if (aguardando_)
    throw ERUViSATErro(Formatar("SAT ocupado!\r\nAguardando resposta da sessão %d", numeroSessao_));
  sessaoAVerificar_ = 0;
  GerarnumeroSessao();
  respostaComando_.clear();
  DoLog("NumeroSessao: " + std::to_string(numeroSessao_) +
        (comandoLog_.empty() ? "" : " - Comando: " + comandoLog_));
  SetAguardando(true);
}

std::string TRUViSAT::FinalizaComando(const std::string& AResult) {
  // Answers reach us as bytes of the device's code page; valid UTF-8 stays, the rest is
  // read as the 8-bit code page.
  respostaComando_ = TextoUTF8(AResult);
  SetAguardando(false);
  comandoLog_.clear();
  DoLog("NumeroSessao: " + std::to_string(numeroSessao_) +
        (respostaComando_.empty() ? "" : " - Resposta:" + respostaComando_));
  resposta_.SetRetornoStr(respostaComando_);

  const int R = resposta_.numeroSessao, S = numeroSessao_, V = sessaoAVerificar_;
  if (R != S && R != V && V >= 0) {
    const int E = V != 0 ? V : S;
    const std::string M =
        Formatar("ERRO: Sessao retornada pelo SAT [%d], diferente da enviada [%d].", R, S);
    DoLog("   " + M);
    if (ValidarNumeroSessaoResposta) {
      ++errosSessaoCount_;
      if (errosSessaoCount_ > NumeroTentativasValidarSessao) {
        errosSessaoCount_ = 0;
        throw ERUViSATErro(M);
      }
      DoLog(Formatar("   Consultando Sessao [%d], tentativa: %d", E, errosSessaoCount_));
      ConsultarNumeroSessao(E);
      return respostaComando_;
    }
  } else if (R != S && R == V && V > 0) {
    DoLog(Formatar("   Sessao [%d] recuperada com sucesso", V));
  } else if (R == S && resposta_.codigoDeRetorno == 11003 && V > 0 && errosSessaoCount_ > 0) {
    errosSessaoCount_ = 0;
    throw ERUViSATErro(Formatar("ERRO: SAT nao respondeu a sessao [%d]", V));
  }
  errosSessaoCount_ = 0;
  if (OnMensagemSEFAZ && (resposta_.codigoSEFAZ > 0 || !resposta_.mensagemSEFAZ.empty()))
    OnMensagemSEFAZ(resposta_.codigoSEFAZ, resposta_.mensagemSEFAZ);
  return respostaComando_;
}

std::string TRUViSAT::Executar(const std::string& comandoLog,
                               const std::function<bool(std::string&)>& hook,
                               const std::function<std::string()>& chamada, int sessaoAVerificar) {
  comandoLog_ = comandoLog;
  IniciaComando();
  if (sessaoAVerificar != 0) sessaoAVerificar_ = sessaoAVerificar;
  std::string resposta;
  try {
    if (!hook || !hook(resposta) || resposta.empty()) resposta = chamada();
  } catch (...) {
    FinalizaComando(resposta);
    throw;
  }
  return FinalizaComando(resposta);
}

namespace {
std::function<bool(std::string&)> Gancho(const TRUViSATEvento& ev) {
  if (!ev) return nullptr;
  return [&ev](std::string& r) {
    ev(r);
    return true;
  };
}
std::function<bool(std::string&)> Gancho(const TRUViSATEventoDados& ev, const std::string& dados) {
  if (!ev) return nullptr;
  return [&ev, dados](std::string& r) {
    ev(dados, r);
    return true;
  };
}
}  // namespace

// --- Commands --------------------------------------------------------------------------------

std::string TRUViSAT::AssociarAssinatura(const std::string& CNPJvalue,
                                         const std::string& assinaturaCNPJs) {
  const std::string cnpj = rtl::OnlyNumber(CNPJvalue);
  return Executar("AssociarAssinatura( " + cnpj + " )", nullptr,
                  [&] { return driver_->AssociarAssinatura(cnpj, assinaturaCNPJs); });
}

std::string TRUViSAT::AtivarSAT(int subComando, const std::string& CNPJ, int cUF) {
  const std::string cnpj = rtl::OnlyNumber(CNPJ);
  return Executar("AtivarSAT( " + std::to_string(subComando) + ", " + cnpj + ", " +
                      std::to_string(cUF) + " )",
                  nullptr, [&] { return driver_->AtivarSAT(subComando, cnpj, cUF); });
}

std::string TRUViSAT::AtualizarSoftwareSAT() {
  return Executar("AtualizarSoftwareSAT", nullptr, [&] { return driver_->AtualizarSoftwareSAT(); });
}

std::string TRUViSAT::BloquearSAT() {
  return Executar("BloquearSAT", nullptr, [&] { return driver_->BloquearSAT(); });
}

std::string TRUViSAT::CancelarUltimaVenda() {
  CFe2CFeCanc();
  const std::string dados = cfeCanc_->GerarXML(true);
  return CancelarUltimaVenda(cfeCanc_->infCFe.chCanc, dados);
}

std::string TRUViSAT::CancelarUltimaVenda(const std::string& chaveArg,
                                          const std::string& dadosArg) {
  const std::string log = "CancelarUltimaVenda( " + chaveArg + ", " + dadosArg + " )";
  const std::string chave = rtl::Trim(chaveArg);
  if (chave.empty()) throw ERUViSATErro("Parâmetro: \"chave\" não informado");
  std::string dados = rtl::Trim(dadosArg);
  if (dados.empty()) throw ERUViSATErro("Parâmetro: \"dadosCancelamento\" não informado");
  dados = ParaXMLUTF8(dados);
  if (configArquivos_->SalvarEnvio) {
    const std::string arq =
        CalcCFeCancNomeArq(configArquivos_->PastaEnvio(), "", "-env", ".xml");
    rtl::WriteFileBytes(arq, dados);
    DoLog("  Gravando XML Cancelamento enviado: " + arq);
  }
  const std::string r = Executar(log, Gancho(OnCancelarUltimaVenda, dados),
                                 [&] { return driver_->CancelarUltimaVenda(chave, dados); });
  DecodificaRetorno7000();
  return r;
}

std::string TRUViSAT::ComunicarCertificadoICPBRASIL(const std::string& certificado) {
  return Executar("ComunicarCertificadoICPBRASIL( " + certificado + " )", nullptr,
                  [&] { return driver_->ComunicarCertificadoICPBRASIL(certificado); });
}

std::string TRUViSAT::ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao) {
  std::string dados = dadosConfiguracao;
  if (!dados.empty())
    rede_->SetXMLString(dados);
  else
    dados = rede_->AsXMLString();
  return Executar("ConfigurarInterfaceDeRede( " + OcultarSegredosRede(dados) + " )", nullptr,
                  [&] { return driver_->ConfigurarInterfaceDeRede(dados); });
}

std::string TRUViSAT::ConsultarNumeroSessao(int cNumeroDeSessao) {
  const std::string r = Executar(
      "ConsultarNumeroSessao( " + std::to_string(cNumeroDeSessao) + " )",
      Gancho(OnConsultarNumeroSessao, std::to_string(cNumeroDeSessao)),
      [&] { return driver_->ConsultarNumeroSessao(cNumeroDeSessao); }, cNumeroDeSessao);
  DecodificaRetorno6000();
  DecodificaRetorno7000();
  return r;
}

std::string TRUViSAT::ConsultarSAT() {
  return Executar("ConsultarSAT", Gancho(OnConsultarSAT), [&] { return driver_->ConsultarSAT(); });
}

std::string TRUViSAT::ConsultarStatusOperacional() {
  const std::string r = Executar("ConsultarStatusOperacional", Gancho(OnConsultaStatusOperacional),
                                 [&] { return driver_->ConsultarStatusOperacional(); });
  if (resposta_.codigoDeRetorno == 10000) {
    const TRUViSATResposta& a = resposta_;
    rede_->tipoLan = StrToTipoLan(a.Campo(7));
    rede_->lanIP = a.Campo(8);
    rede_->lanMask = a.Campo(10);
    rede_->lanGW = a.Campo(11);
    rede_->lanDNS1 = a.Campo(12);
    rede_->lanDNS2 = a.Campo(13);
    status_.Clear();
    bool ok = true;
    status_.NSERIE = a.Campo(6);
    status_.LAN_MAC = a.Campo(9);
    status_.STATUS_LAN = StrToStatusLan(ok, a.Campo(14));
    status_.NIVEL_BATERIA = StrToNivelBateria(ok, a.Campo(15));
    status_.MT_TOTAL = a.Campo(16);
    status_.MT_USADA = a.Campo(17);
    status_.DH_ATUAL = SATStrToDateTime(a.Campo(18));
    status_.VER_SB = a.Campo(19);
    status_.VER_LAYOUT = a.Campo(20);
    status_.ULTIMO_CFe = a.Campo(21);
    status_.LISTA_INICIAL = a.Campo(22);
    std::size_t i = 23;
    if (a.RetornoLst.size() >= 28) status_.LISTA_FINAL = a.Campo(i++);
    status_.DH_CFe = SATStrToDateTime(a.Campo(i++));
    status_.DH_ULTIMA = SATStrToDateTime(a.Campo(i++));
    status_.CERT_EMISSAO = SATStrToDateTime(a.Campo(i++));
    status_.CERT_VENCIMENTO = SATStrToDateTime(a.Campo(i++));
    const std::string estado = rtl::Trim(a.Campo(i));
    bool digitos = !estado.empty();
    for (unsigned char c : estado) digitos = digitos && std::isdigit(c);
    if (digitos) {
      const int v = rtl::StrToIntDef(estado, 0);
      status_.ESTADO_OPERACAO =
          v >= 0 && v <= 4 ? static_cast<TRUViSATEstadoOperacao>(v) : opDESBLOQUEADO;
    } else {
      status_.ESTADO_OPERACAO = StrToEstadoOperacao(ok, estado);
    }
  }
  return r;
}

std::string TRUViSAT::ConsultarUltimaSessaoFiscal() {
  const std::string r =
      Executar("ConsultarUltimaSessaoFiscal", Gancho(OnConsultarUltimaSessaoFiscal),
               [&] { return driver_->ConsultarUltimaSessaoFiscal(); }, -1);
  DecodificaRetorno6000();
  DecodificaRetorno7000();
  return r;
}

std::string TRUViSAT::DesbloquearSAT() {
  return Executar("DesbloquearSAT", nullptr, [&] { return driver_->DesbloquearSAT(); });
}

std::string TRUViSAT::EnviarDadosVenda() { return EnviarDadosVenda(cfe_->GerarXML(true)); }

std::string TRUViSAT::EnviarDadosVenda(const std::string& dadosVenda) {
  const std::string dadosLimpos = rtl::Trim(dadosVenda);
  if (dadosLimpos.empty()) throw ERUViSATErro("Parâmetro: \"dadosVenda\" não informado");
  const std::string dados = ParaXMLUTF8(dadosLimpos);
  comandoLog_ = "EnviarDadosVenda( " + dadosLimpos + " )";
  IniciaComando();
  std::string resposta;
  try {
    if (configArquivos_->SalvarEnvio) GravarEnvio(dados, "-env", "  Gravando XML Venda enviado: ");
    DoLog("  Inicio do Envio");
    const auto inicio = std::chrono::steady_clock::now();
    if (OnEnviarDadosVenda) OnEnviarDadosVenda(dados, resposta);
    if (resposta.empty()) resposta = driver_->EnviarDadosVenda(dados);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    DoLog("  Tempo de Processamento: " + rtl::FormatFloat("##0.000", s) + " segundos");
  } catch (...) {
    FinalizaComando(resposta);
    throw;
  }
  const std::string r = FinalizaComando(resposta);
  DecodificaRetorno6000();
  return r;
}

std::string TRUViSAT::ExtrairLogs() {
  const std::string r = Executar("ExtrairLogs", Gancho(OnExtrairLogs), [&] { return driver_->ExtrairLogs(); });
  (void)r;
  if (resposta_.RetornoLst.size() > 5 && resposta_.codigoDeRetorno == 15000)
    return rtl::DecodeBase64(resposta_.Campo(6));
  return "";
}

void TRUViSAT::ExtrairLogs(rtl::TStringList& lista) { lista.SetText(ExtrairLogs()); }

void TRUViSAT::ExtrairLogs(const std::string& arquivo) {
  if (arquivo.empty()) throw ERUViSATErro("Nome para Arquivo de Log não especificado");
  rtl::TStringList lista;
  ExtrairLogs(lista);
  lista.SaveToFile(arquivo);
}

std::string TRUViSAT::TesteFimAFim(const std::string& dadosVenda) {
  comandoLog_ = "TesteFimAFim(" + dadosVenda + " )";
  IniciaComando();
  std::string resposta;
  try {
    if (configArquivos_->SalvarEnvio)
      GravarEnvio(dadosVenda, "-teste-env", "  Gravando XML TesteFimAFim enviado: ");
    resposta = driver_->TesteFimAFim(dadosVenda);
  } catch (...) {
    FinalizaComando(resposta);
    throw;
  }
  const std::string r = FinalizaComando(resposta);
  if (resposta_.codigoDeRetorno == 9000) {
    cfe_->SetXMLString(rtl::DecodeBase64(resposta_.Campo(6)));
    if (configArquivos_->SalvarCFe) {
      const std::string arq =
          CalcCFeNomeArq(configArquivos_->PastaCFeVenda(), "", "-teste", ".xml");
      cfe_->SaveToFile(arq);
      DoLog("  Gravando XML TesteFimAFim recebido: " + arq);
    }
  }
  return r;
}

std::string TRUViSAT::TrocarCodigoDeAtivacao(const std::string& codigo, int opcao,
                                             const std::string& novoCodigo) {
  return Executar("TrocarCodigoDeAtivacao( " + std::to_string(opcao) + " )", nullptr,
                  [&] { return driver_->TrocarCodigoDeAtivacao(codigo, opcao, novoCodigo); });
}

// The data sent, under the prefix, the moment and the session number.
void TRUViSAT::GravarEnvio(const std::string& dados, const std::string& sufixo,
                           const std::string& textoLog) {
  const std::string nome = configArquivos_->PrefixoArqCFe +
                           rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()) + "-" +
                           rtl::PadLeft(std::to_string(numeroSessao_), 6, '0');
  const std::string arq = CalcCFeNomeArq(configArquivos_->PastaEnvio(), nome, sufixo, ".xml");
  rtl::WriteFileBytes(arq, dados);
  DoLog(textoLog + arq);
}

// --- Returned documents ----------------------------------------------------------------------

namespace {
// A key part of 44 digits, the only name a saved document may carry: a device answer never
// chooses a path.
void ExigirChave(const std::string& id, const char* documento) {
  bool ok = id.size() == 44;
  for (unsigned char c : id) ok = ok && std::isdigit(c);
  if (!ok)
    throw ERUViSATErro(std::string("Chave do ") + documento +
                       " inválida para o nome do arquivo (44 dígitos): \"" + id + "\"");
}
}  // namespace

void TRUViSAT::DecodificaRetorno6000() {
  if (resposta_.codigoDeRetorno != 6000) return;
  std::string xml = rtl::DecodeBase64(resposta_.Campo(7));
  const std::size_t a = xml.find("<?");
  if (a == std::string::npos || xml.find("?>", a) == std::string::npos)
    xml = std::string(kDeclaracaoUTF8) + xml;
  cfe_->SetXMLString(xml);
  if (configArquivos_->SalvarCFe) {
    const std::string arq = CalcCFeNomeArq(configArquivos_->PastaCFeVenda(), "", "", ".xml");
    cfe_->SaveToFile(arq);
    DoLog("  Gravando XML Venda recebido: " + arq);
  }
}

void TRUViSAT::DecodificaRetorno7000() {
  if (resposta_.codigoDeRetorno != 7000) return;
  cfeCanc_->SetXMLString(rtl::DecodeBase64(resposta_.Campo(7)));
  if (configArquivos_->SalvarCFeCanc) {
    const std::string arq =
        CalcCFeCancNomeArq(configArquivos_->PastaCFeCancelamento(), "", "", ".xml");
    cfeCanc_->SaveToFile(arq);
    DoLog("  Gravando XML Cancelamento recebido: " + arq);
  }
}

std::string TRUViSAT::CalcCFeNomeArq(const std::string& Pasta, const std::string& NomeArquivo,
                                     const std::string& Sufixo, const std::string& Extensao) {
  const std::string pasta = configArquivos_->CalcPath(Pasta, cfe_->Emit.CNPJ, cfe_->ide.dEmi());
  if (!rtl::DirectoryExists(pasta)) rtl::ForceDirectories(pasta);
  std::string nome = NomeArquivo;
  if (nome.empty()) {
    ExigirChave(cfe_->infCFe.ID, "CF-e");
    nome = configArquivos_->PrefixoArqCFe + cfe_->infCFe.ID;
  }
  return pasta + nome + Sufixo + Extensao;
}

std::string TRUViSAT::CalcCFeCancNomeArq(const std::string& Pasta, const std::string& NomeArquivo,
                                         const std::string& Sufixo, const std::string& Extensao) {
  const std::string pasta =
      configArquivos_->CalcPath(Pasta, cfeCanc_->Emit.CNPJ, cfeCanc_->ide.dEmi());
  if (!rtl::DirectoryExists(pasta)) rtl::ForceDirectories(pasta);
  std::string nome = NomeArquivo;
  if (nome.empty()) {
    const std::string chave =
        !cfeCanc_->infCFe.ID.empty() ? cfeCanc_->infCFe.ID : rtl::OnlyNumber(cfeCanc_->infCFe.chCanc);
    ExigirChave(chave, "cancelamento");
    nome = configArquivos_->PrefixoArqCFeCanc + chave;
  }
  return pasta + nome + Sufixo + Extensao;
}

// --- Other operations ------------------------------------------------------------------------

void TRUViSAT::InicializaCFe(TCFe* ACFe) {
  TCFe& c = ACFe ? *ACFe : *cfe_;
  c.Clear();
  c.ide.CNPJ = config_->ide_CNPJ;
  c.ide.tpAmb = config_->ide_tpAmb;
  c.ide.numeroCaixa = config_->ide_numeroCaixa;
  c.ide.signAC = signAC();
  c.ide.modelo = 59;
  c.Emit.CNPJ = config_->emit_CNPJ;
  c.Emit.IE = config_->emit_IE;
  c.Emit.IM = config_->emit_IM;
  c.Emit.cRegTrib = config_->emit_cRegTrib;
  c.Emit.cRegTribISSQN = config_->emit_cRegTribISSQN;
  c.Emit.indRatISSQN = config_->emit_indRatISSQN;
  c.infCFe.versaoDadosEnt = rtl::Currency(std::round(config_->infCFe_versaoDadosEnt * 10000) / 10000);
}

void TRUViSAT::CFe2CFeCanc() {
  TCFeCanc& k = *cfeCanc_;
  TCFe& c = *cfe_;
  k.Clear();
  k.infCFe.versao = c.infCFe.versao.ToDouble();
  k.infCFe.chCanc = prefixoCFe_ + c.infCFe.ID;
  k.infCFe.SetdEmi(c.ide.dEmi());
  k.infCFe.SethEmi(c.ide.hEmi());
  k.ide.CNPJ = c.ide.CNPJ;
  k.ide.signAC = c.ide.signAC;
  k.ide.numeroCaixa = c.ide.numeroCaixa;
  k.Dest.CNPJCPF = c.Dest.CNPJCPF;
}

std::string TRUViSAT::GerarCFeIni() { return sat::GerarCFeIni(*cfe_); }

bool TRUViSAT::LerLoteCFe(const std::string& AFileName, bool AGravarXml) {
  loteCFe_.Clear();
  loteCFeCanc_.Clear();
  const std::string texto = TextoUTF8(rtl::ReadFileBytes(AFileName));
  bool canc = false;
  std::size_t ini = texto.find("<LoteCFe>");
  std::size_t fim = texto.find("</LoteCFe>");
  std::string abre = "<LoteCFe>";
  if (ini == std::string::npos && fim == std::string::npos) {
    abre = "<LoteCFeCanc>";
    ini = texto.find("<LoteCFeCanc>");
    fim = texto.find("</LoteCFeCanc>");
    canc = ini != std::string::npos;
  }
  if (ini == std::string::npos) return false;
  ini += abre.size();
  std::string resto = texto.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
  const std::string fechaDoc = canc ? "</CFeCanc>" : "</CFe>";
  std::size_t p;
  while ((p = resto.find(fechaDoc)) != std::string::npos) {
    const std::string doc = rtl::Trim(resto.substr(0, p + fechaDoc.size()));
    resto = rtl::Trim(resto.substr(p + fechaDoc.size()));
    if (canc) {
      TCFeCanc& item = loteCFeCanc_.New();
      item.SetXMLString(doc);
      if (AGravarXml) {
        cfeCanc_->Clear();
        cfeCanc_->Emit.CNPJ = item.Emit.CNPJ;
        cfeCanc_->ide.SetMomento(item.ide.Momento());
        cfeCanc_->infCFe.ID = item.infCFe.ID;
        cfeCanc_->infCFe.chCanc = item.infCFe.chCanc;
        rtl::WriteFileBytes(CalcCFeCancNomeArq(configArquivos_->PastaCFeCancelamento()), doc);
      }
    } else {
      TCFe& item = loteCFe_.New();
      item.SetXMLString(doc);
      if (AGravarXml) {
        cfe_->Clear();
        cfe_->Emit.CNPJ = item.Emit.CNPJ;
        cfe_->ide.SetMomento(item.ide.Momento());
        cfe_->infCFe.ID = item.infCFe.ID;
        rtl::WriteFileBytes(CalcCFeNomeArq(configArquivos_->PastaCFeVenda()), doc);
      }
    }
  }
  return true;
}

bool TRUViSAT::ValidarDadosVenda(const std::string& dadosVenda, std::string& msgErro) {
  msgErro.clear();
  if (config_->ArqSchema.empty()) throw ERUViSATErro("Config.ArqSchema não informado");
  if (rtl::Trim(dadosVenda).empty()) throw ERUViSATErro("Parâmetro: \"dadosVenda\" não informado");
  ssl_->SetSSLXmlSignLib(config_->XmlSignLib());
  return ssl_->Validar(dadosVenda, config_->ArqSchema, msgErro);
}

double TRUViSAT::VerificarVersaoSAT(double VersaoLayout) {
  ConsultarStatusOperacional();
  if (resposta_.codigoDeRetorno != 10000)
    throw ERUViSATErro("VerificarVersaoSAT: Erro ao ConsultarStatusOperacional");
  double versao = -1;
  try {
    std::string v = rtl::StringReplace(rtl::Trim(status_.VER_LAYOUT), ",", ".", rtl::rfReplaceAll);
    std::size_t usado = 0;
    versao = std::stod(v, &usado);
    if (usado != v.size()) versao = -1;
  } catch (const std::exception&) {
    versao = -1;
  }
  if (versao <= 0) throw ERUViSATErro("VerificarVersaoSAT: Falha ao ler versão do SAT");
  if (VersaoLayout > 0 && versao < VersaoLayout) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "VerificarVersaoSAT: SAT não suporta a versão [%.2f]", VersaoLayout);
    throw ERUViSATErro(buf);
  }
  return versao;
}

void TRUViSAT::ImprimirExtrato() {
  if (!extrato_) throw ERUViSATErro("Nenhum componente \"RUViSATExtrato\" associado");
  if (cfe_->infCFe.ID.empty()) throw ERUViSATErro("Nenhum CFe carregado na memória");
  extrato_->ImprimirExtrato(nullptr);
}

void TRUViSAT::ImprimirExtratoResumido() {
  if (!extrato_) throw ERUViSATErro("Nenhum componente \"RUViSATExtrato\" associado");
  if (cfe_->infCFe.ID.empty()) throw ERUViSATErro("Nenhum CFe carregado na memória");
  extrato_->ImprimirExtratoResumido(nullptr);
}

void TRUViSAT::ImprimirExtratoCancelamento() {
  if (!extrato_) throw ERUViSATErro("Nenhum componente \"RUViSATExtrato\" associado");
  if (cfeCanc_->infCFe.ID.empty() && cfe_->infCFe.ID.empty())
    throw ERUViSATErro("Nenhum CFeCanc ou CFe carregado na memória");
  extrato_->ImprimirExtratoCancelamento(nullptr, nullptr);
}

void TRUViSAT::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::string& NomeArq, const rtl::TStringList* sMensagem,
                           const rtl::TStringList* sCC, const rtl::TStringList* Anexos,
                           const std::string* dadosCFe) {
  if (!mail_) throw ERUViSATErro("Componente ZORiDudi não associado");
  mail_->Clear();
  mail_->AddAddress(sPara);
  mail_->SetSubject(sAssunto);
  if (sMensagem) {
    const std::string corpo = sMensagem->Text();
    mail_->SetBody(corpo);
    std::string alt;
    std::size_t i = 0;
    while (i < corpo.size()) {
      const std::size_t fecha = corpo.find('>', i);
      if (fecha == std::string::npos) {
        alt += corpo.substr(i);
        break;
      }
      const std::size_t abre = corpo.rfind('<', fecha);
      if (abre == std::string::npos || abre < i) {
        alt += corpo.substr(i, fecha + 1 - i);
      } else {
        alt += corpo.substr(i, abre - i);
      }
      i = fecha + 1;
    }
    mail_->SetAltBody(alt);
  }
  if (dadosCFe) {
    rtl::TMemoryStream ms;
    if (!dadosCFe->empty()) ms.WriteBuffer(dadosCFe->data(), static_cast<int64_t>(dadosCFe->size()));
    ms.Seek(0, rtl::soBeginning);
    mail_->AddAttachment(ms, NomeArq);
  }
  if (Anexos)
    for (int i = 0; i < Anexos->Count(); ++i) mail_->AddAttachment(Anexos->Strings(i));
  if (sCC)
    for (int i = 0; i < sCC->Count(); ++i) mail_->AddCC(sCC->Strings(i));
  mail_->Send();
}

void TRUViSAT::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                           const rtl::TStringList* Anexos) {
  if (!mail_) throw ERUViSATErro("Componente ZORiDudi não associado");
  if (cfe_->XMLOriginal().empty()) cfe_->GerarXML(false);
  const std::string xml = cfe_->XMLOriginal();
  EnviarEmail(sPara, sAssunto, "AD" + cfe_->infCFe.ID + ".xml", sMensagem, sCC, Anexos, &xml);
}

}  // namespace sat
