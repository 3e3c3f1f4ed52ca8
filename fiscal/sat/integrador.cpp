#include "fiscal/sat/integrador.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/sat/cfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

using Relogio = std::chrono::steady_clock;

void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string ComBarra(const std::string& v) {
  std::string s = rtl::Trim(v);
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

// Blanks the content of every element of these names (any case of the opening tag as
// written), and the Valor of every Parametro whose Nome is one of them.
std::string Ocultar(std::string xml, std::initializer_list<const char*> nomes) {
  for (const char* nome : nomes) {
    const std::string parametro = std::string("<Nome>") + nome + "</Nome><Valor>";
    for (std::size_t p = 0; (p = xml.find(parametro, p)) != std::string::npos;) {
      const std::size_t ini = p + parametro.size();
      const std::size_t fim = xml.find("</Valor>", ini);
      if (fim == std::string::npos) break;
      xml.erase(ini, fim - ini);
      p = ini;
    }
    const std::string abre = std::string("<") + nome + ">";
    const std::string fecha = std::string("</") + nome + ">";
    for (std::size_t p = 0; (p = xml.find(abre, p)) != std::string::npos;) {
      const std::size_t ini = p + abre.size();
      const std::size_t fim = xml.find(fecha, ini);
      if (fim == std::string::npos) break;
      xml.erase(ini, fim - ini);
      p = ini;
    }
  }
  return xml;
}

}  // namespace

std::string OcultarSegredosIntegrador(const std::string& xml) {
  return Ocultar(xml, {"codigoDeAtivacao", "novoCodigo", "confNovoCodigo", "assinaturaCNPJs",
                       "chaveAcessoValidador", "codigo", "senha", "proxy_senha", "Bin",
                       "DonoCartao", "DataExpiracao", "UltimosQuatroDigitos"});
}

std::string TextoXMLIntegrador(const std::string& texto) {
  return rtl::Trim(dfe::PrepararTextoXmlEscapado(true, rtl::Trim(texto), true, "", true));
}

// --- Answer status block ---------------------------------------------------------------------

void TIntegradorResposta::LerResposta(const std::string& XML) {
  dfe::TLeitor leitor;
  leitor.SetArquivo(XML);
  if (leitor.rExtrai(1, "Integrador").empty()) return;
  const std::string integrador = leitor.Grupo();
  if (!leitor.rExtrai(2, "Identificador").empty())
    Identificador = rtl::StrToIntDef(
        rtl::OnlyNumber(std::get<std::string>(leitor.rCampo(dfe::tcStr, "valor"))), Identificador);
  leitor.SetGrupo(integrador);
  leitor.rExtrai(1, "Integrador");
  if (!leitor.rExtrai(2, "IntegradorResposta").empty()) {
    Codigo = std::get<std::string>(leitor.rCampo(dfe::tcStr, "Codigo"));
    Valor = std::get<std::string>(leitor.rCampo(dfe::tcStr, "Valor"));
  }
}

// --- Building blocks -------------------------------------------------------------------------

void TMetodo::GerarMetodo(int Valor, const std::string& Componente, const std::string& Metodo) {
  gerador_.wTexto("<Integrador><Identificador><Valor>" + std::to_string(Valor) +
                  "</Valor></Identificador><Componente Nome=\"" + Componente + "\"><Metodo Nome=\"" +
                  Metodo + "\">");
  if (AdicionarParametros) gerador_.wTexto("<Parametros>");
}

void TMetodo::FinalizarMetodo() {
  if (AdicionarParametros) gerador_.wTexto("</Parametros>");
  gerador_.wTexto("</Metodo></Componente></Integrador>");
}

void TParametro::Escrever(const std::string& nome, const std::string& valor) {
  const std::string n = TextoXMLIntegrador(nome);
  if (n.empty()) gerador_.ListaDeAlertas().Add("Parametro sem Nome");
  if (n.size() > 99) gerador_.ListaDeAlertas().Add("Nome do Parametro maior que 99: " + n);
  gerador_.wTexto("<Parametro><Nome>" + n + "</Nome>" +
                  (valor.empty() ? std::string("<Valor/>") : "<Valor>" + valor + "</Valor>") +
                  "</Parametro>");
}

void TParametro::GerarParametro(const std::string& Nome, const std::string& Valor,
                                bool ParseTextoXML) {
  const std::string v = ParseTextoXML ? TextoXMLIntegrador(Valor) : rtl::Trim(Valor);
  if (v.empty()) gerador_.ListaDeAlertas().Add("Parametro " + Nome + " vazio");
  if (ParseTextoXML && v.size() > 99)
    gerador_.ListaDeAlertas().Add("Parametro " + Nome + " maior que 99 caracteres");
  Escrever(Nome, v);
}

void TParametro::GerarParametro(const std::string& Nome, long long Valor) {
  Escrever(Nome, std::to_string(Valor));
}

void TParametro::GerarParametro(const std::string& Nome, double Valor) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", Valor);
  Escrever(Nome, buf);
}

void TParametro::GerarParametroBooleano(const std::string& Nome, bool Valor) {
  Escrever(Nome, Valor ? "true" : "false");
}

void TConstrutor::GerarConstructor(const std::string& Nome, const std::string& Valor) {
  const std::string v = TextoXMLIntegrador(Valor);
  gerador_.wTexto("<Construtor><Parametros><Parametro><Nome>" + TextoXMLIntegrador(Nome) +
                  "</Nome>" + (v.empty() ? std::string("<Valor/>") : "<Valor>" + v + "</Valor>") +
                  "</Parametro></Parametros></Construtor>");
}

// --- The file exchange -----------------------------------------------------------------------

TComandoIntegrador::TComandoIntegrador(TRUViIntegrador& owner)
    : owner_(owner), leitor_(std::make_unique<dfe::TLeitor>()) {}
TComandoIntegrador::~TComandoIntegrador() = default;

void TComandoIntegrador::SetPastaInput(const std::string& v) { input_ = ComBarra(v); }
void TComandoIntegrador::SetPastaOutput(const std::string& v) { output_ = ComBarra(v); }

void TComandoIntegrador::Clear() {
  erro_.clear();
  resposta_.clear();
  erroTimeout_ = false;
  integradorResposta_.Clear();
}

int TComandoIntegrador::TempoEspera(int TimeOutComando) const {
  const int t = TimeOutComando > 0 ? TimeOutComando : Timeout;
  return t <= 25 ? 25 : t;
}

void TComandoIntegrador::Backup(const std::string& nome, const std::string& texto) {
  if (PastaBackup.empty()) return;
  std::string pasta = ComBarra(PastaBackup) + rtl::FormatDateTime("yyyymmdd", rtl::Now()) + "/";
  if (!rtl::DirectoryExists(pasta)) rtl::ForceDirectories(pasta);
  rtl::WriteFileBytes(pasta + nome, rtl::Utf8ToCp1252(texto));
}

std::string TComandoIntegrador::CriarArquivoComando(const std::string& base,
                                                    const std::string& comando) {
  const std::string tmp = base + ".tmp";
  const std::string xml = base + ".xml";
  owner_.DoLog("Criando arquivo: " + tmp);
  rtl::WriteFileBytes(tmp, rtl::Utf8ToCp1252(comando));
  if (!rtl::FileExists(tmp))
    owner_.Falhar<EComandoIntegradorException>("Erro ao criar o arquivo: " + tmp);
  Backup(rtl::ExtractFileName(xml), comando);
  owner_.DoLog("Renomeando arquivo: " + tmp + " para: " + xml);
  if (!rtl::RenameFile(tmp, xml))
    owner_.Falhar<EComandoIntegradorException>("Erro ao renomear o arquivo: " + tmp + " para: " + xml);
  return xml;
}

std::string TComandoIntegrador::AguardaArqResposta(int numeroSessao) {
  owner_.DoLog(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()) +
               " - AguardaArqResposta, sessao: " + std::to_string(numeroSessao));
  std::vector<std::string> arquivos = rtl::FindFiles(output_, "*.xml", false);
  Dormir(50);
  for (const std::string& nomeArquivo : arquivos) {
    const std::string arquivo =
        nomeArquivo.find('/') == std::string::npos ? output_ + nomeArquivo : nomeArquivo;
    std::string texto;
    for (int tentativa = 0;; ++tentativa) {
      try {
        texto = TextoParaLeitura(rtl::ReadFileBytes(arquivo));
        break;
      } catch (const rtl::Exception&) {
        // The Integrador may still be writing it.
        if (tentativa >= 5) break;
        Dormir(500);
      }
    }
    leitor_->SetArquivo(texto);
    if (leitor_->rExtrai(1, "Identificador").empty()) continue;
    const std::string valor = std::get<std::string>(leitor_->rCampo(dfe::tcStr, "Valor"));
    if (!valor.empty() && rtl::StrToIntDef(rtl::OnlyNumber(valor), -1) == numeroSessao) {
      rtl::DeleteFile(arquivo);
      return rtl::Trim(texto);
    }
  }
  return "";
}

std::string TComandoIntegrador::EnviaComando(int numeroSessao, const std::string& Nome,
                                             const std::string& Comando, int TimeOutComando) {
  Clear();
  const std::string base = input_ + rtl::LowerCase(Nome) + "-" + std::to_string(numeroSessao);
  std::string atual = CriarArquivoComando(base, Comando);
  const auto inicio = Relogio::now();
  auto proximaReescrita = inicio + std::chrono::milliseconds(5000);
  const auto limite = inicio + std::chrono::seconds(TempoEspera(TimeOutComando));
  std::string resposta = AguardaArqResposta(numeroSessao);
  while (resposta.empty() && limite > Relogio::now()) {
    Dormir(100);
    resposta = AguardaArqResposta(numeroSessao);
    const auto agora = Relogio::now();
    if (agora > proximaReescrita) {
      proximaReescrita = agora + std::chrono::milliseconds(5000);
      if (rtl::FileExists(atual)) {
        owner_.DoLog("Apagando arquivo não processado: " + atual);
        rtl::DeleteFile(atual);
        atual = CriarArquivoComando(base + "-" + rtl::FormatDateTime("hhnnss", rtl::Now()), Comando);
      }
    }
  }
  if (rtl::FileExists(atual)) {
    owner_.DoLog("Apagando arquivo: " + atual);
    rtl::DeleteFile(atual);
  }
  if (resposta.empty()) {
    erroTimeout_ = true;
    owner_.Falhar<EComandoIntegradorException>("Sem Resposta do Integrador");
  }
  Backup(Nome + "-resposta-" + std::to_string(numeroSessao) + ".xml", resposta);
  owner_.DoLog("RespostaIntegrador: " + OcultarSegredosIntegrador(resposta));
  resposta_ = resposta;
  integradorResposta_.LerResposta(resposta);
  if (integradorResposta_.Codigo == "EE") return resposta;
  leitor_->SetArquivo(resposta);
  std::string resultado;
  if (!leitor_->rExtrai(1, "retorno").empty())
    resultado = std::get<std::string>(leitor_->rCampo(dfe::tcStr, "retorno"));
  if (resultado.empty() && !leitor_->rExtrai(1, "Resposta").empty())
    resultado = std::get<std::string>(leitor_->rCampo(dfe::tcStr, "Resposta"));
  erro_ = leitor_->rExtrai(1, "Erro");
  if (resultado.empty() && erro_.empty()) resultado = resposta;
  return resultado;
}

// --- The component ---------------------------------------------------------------------------

TRUViIntegrador::TRUViIntegrador()
    : gerador_(std::make_unique<dfe::TGerador>()),
      comando_(std::make_unique<TComandoIntegrador>(*this)),
      aleatorio_(static_cast<unsigned>(Relogio::now().time_since_epoch().count())) {
  Clear();
}

TRUViIntegrador::~TRUViIntegrador() = default;

template <class E>
void TRUViIntegrador::Falhar(const std::string& mensagem) {
  DoLog(std::string(std::is_same_v<E, EIntegradorException> ? "EIntegradorException: "
                                                            : "EComandoIntegradorException: ") +
        mensagem);
  throw E(mensagem);
}

void TRUViIntegrador::Clear() {
  numeroSessao_ = 0;
  NomeMetodo.clear();
  NomeComponente.clear();
  parametros_.Clear();
}

void TRUViIntegrador::SetNomeMetodo(const std::string& nomeMetodo, bool homologacao) {
  NomeMetodo = homologacao ? "H" + nomeMetodo : nomeMetodo;
}

void TRUViIntegrador::SetParametro(const std::string& nome, const std::string& valor) {
  parametros_.SetValues(nome, valor);
}

int TRUViIntegrador::GerarNumeroSessao() {
  std::uniform_int_distribution<int> d(0, 999998);
  const int sorteado = d(aleatorio_);
  numeroSessao_ = sorteado;
  if (OnGetNumeroSessao) OnGetNumeroSessao(numeroSessao_);
  if (numeroSessao_ <= 0) numeroSessao_ = sorteado;
  return numeroSessao_;
}

std::string TRUViIntegrador::GerarXML() {
  gerador_->SetArquivoFormatoXML("");
  gerador_->ListaDeAlertas().Clear();
  TMetodo metodo(*gerador_);
  TParametro parametro(*gerador_);
  metodo.GerarMetodo(numeroSessao_, NomeComponente, NomeMetodo);
  for (int i = 0; i < parametros_.Count(); ++i) {
    const std::string valor = parametros_.ValueFromIndex(i);
    parametro.GerarParametro(parametros_.Names(i), valor,
                             valor.find("<![CDATA[") == std::string::npos);
  }
  metodo.FinalizarMetodo();
  return gerador_->ArquivoFormatoXML();
}

std::string TRUViIntegrador::Enviar(bool AdicionarNumeroSessao) {
  respostas_.Clear();
  comando_->Clear();
  GerarNumeroSessao();
  if (AdicionarNumeroSessao) parametros_.Insert(0, "numeroSessao=" + std::to_string(numeroSessao_));
  const std::string xml = GerarXML();
  if (NomeMetodo.empty()) Falhar<EIntegradorException>("NomeMetodo não definido");
  const std::string nome = NomeMetodo + "-" + rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
  DoLog("Sessão: " + std::to_string(numeroSessao_) + ", Dados: " + OcultarSegredosIntegrador(xml));
  std::string resultado = comando_->EnviaComando(numeroSessao_, nome, xml, 0);
  DoLog("Sessão: " + std::to_string(numeroSessao_) + ", Resposta: " +
        OcultarSegredosIntegrador(resultado));
  if (resultado.empty())
    Falhar<EIntegradorException>(comando_->Erro().empty() ? "Sem resposta do Integrador"
                                                          : comando_->Erro());
  if (resultado.rfind("\\\"", 0) == 0) resultado.erase(0, 2);
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t p = resultado.find('|', inicio);
    respostas_.Add(resultado.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio));
    if (p == std::string::npos) break;
    inicio = p + 1;
  }
  return resultado;
}

std::string TRUViIntegrador::ConsultarNumeroSessaoIntegrador(int ANumeroSessao) {
  DoLog("ConsultarNumeroSessaoIntegrador( " + std::to_string(ANumeroSessao) + " )");
  Clear();
  NomeComponente = "ConsultaNumeroSessao";
  NomeMetodo = "numeroSessao";
  SetParametro("numeroSessao", std::to_string(ANumeroSessao));
  return Enviar(false);
}

void TRUViIntegrador::DoLog(const std::string& linha) {
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(linha, tratado);
  if (tratado || ArqLOG.empty()) return;
  try {
    rtl::AppendFileBytes(
        ArqLOG, rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) + " - " + linha + "\r\n");
  } catch (const rtl::Exception&) {
    // A log that cannot be written never stops a command.
  }
}

}  // namespace sat
