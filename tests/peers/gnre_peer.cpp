#include "tests/peers/gnre_peer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "tests/peers/tls_peer.h"

extern char** environ;

namespace qvtest {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNamespace = "http://www.gnre.pe.gov.br";

std::string LerGnrePeer(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw std::runtime_error("TGnrePeer: cannot read " + caminho);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void Escrever(const std::string& caminho, const std::string& bytes) {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f << bytes;
}

std::string Trocar(std::string s, const std::string& de, const std::string& para) {
  for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
    s.replace(p, de.size(), para);
  return s;
}

// The content of the first element whose local name is `nome` (any prefix); "" when none.
std::string ConteudoGnrePeer(const std::string& xml, const std::string& nome) {
  for (std::size_t p = xml.find('<'); p != std::string::npos; p = xml.find('<', p + 1)) {
    std::size_t fimNome = xml.find_first_of(" \t\r\n/>", p + 1);
    if (fimNome == std::string::npos) break;
    std::string tag = xml.substr(p + 1, fimNome - p - 1);
    const std::size_t dois = tag.find(':');
    const std::string local = dois == std::string::npos ? tag : tag.substr(dois + 1);
    if (local != nome) continue;
    const std::size_t abre = xml.find('>', fimNome);
    if (abre == std::string::npos || xml[abre - 1] == '/') return "";
    const std::size_t fecha = xml.find("</" + tag + ">", abre);
    if (fecha == std::string::npos) return "";
    return xml.substr(abre + 1, fecha - abre - 1);
  }
  return "";
}

// The identifiers of the guides of a batch, one per guide (TDadosGNRE), in order; "" for a
// guide without one.
std::vector<std::string> GuiasDoLoteGnrePeer(const std::string& lote) {
  std::vector<std::string> ids;
  for (std::size_t p = lote.find("<TDadosGNRE"); p != std::string::npos;
       p = lote.find("<TDadosGNRE", p + 1)) {
    const std::size_t fim = lote.find("</TDadosGNRE>", p);
    const std::string guia = lote.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
    std::string id = ConteudoGnrePeer(guia, "identificadorGuia");
    if (id.empty()) id = ConteudoGnrePeer(guia, "c42_identificadorGuia");
    ids.push_back(id);
  }
  return ids;
}

// The modulo-10 check digit of the arrecadação codes (weights 2, 1, 2... from the right, the
// digits of each product summed).
int Modulo10GnrePeer(const std::string& digitos) {
  int soma = 0, peso = 2;
  for (auto c = digitos.rbegin(); c != digitos.rend(); ++c) {
    const int p = (*c - '0') * peso;
    soma += p / 10 + p % 10;
    peso = peso == 2 ? 1 : 2;
  }
  return (10 - soma % 10) % 10;
}

// The guide `n` (from 1) of a batch as the portal returns it issued: the guide's own elements
// in the result's namespace, then the payment limit, the portal's number, the digitable line
// and the bar code (segment 5, the value in cents, "0001" and the number).
std::string GuiaEmitidaGnrePeer(const std::string& dados, int n) {
  std::string guia;
  for (std::size_t i = 0; i < dados.size(); ++i) {
    guia += dados[i];
    if (dados[i] == '<' && i + 1 < dados.size() && dados[i + 1] != '?') {
      if (dados[i + 1] == '/') guia += dados[++i];
      guia += "ns1:";
    }
  }
  const std::string valor = ConteudoGnrePeer(dados, "valorGNRE");
  long long centavos = 0;
  if (const std::size_t ponto = valor.find('.'); ponto != std::string::npos)
    centavos = std::stoll(valor.substr(0, ponto)) * 100 +
               std::stoll((valor.substr(ponto + 1) + "00").substr(0, 2));
  else if (!valor.empty())
    centavos = std::stoll(valor) * 100;
  char numero[17], valor11[12];
  std::snprintf(numero, sizeof numero, "2026%012d", n);
  std::snprintf(valor11, sizeof valor11, "%011lld", centavos);
  const std::string semDigito = std::string("858") + valor11 + "0001" + numero + "000000000";
  const std::string barras =
      semDigito.substr(0, 3) + std::to_string(Modulo10GnrePeer(semDigito)) + semDigito.substr(3);
  std::string linha;
  for (int b = 0; b < 4; ++b) {
    const std::string bloco = barras.substr(b * 11, 11);
    linha += bloco + std::to_string(Modulo10GnrePeer(bloco));
  }
  return "<ns1:guia versao=\"2.00\"><ns1:situacaoGuia>0</ns1:situacaoGuia>" + guia +
         "<ns1:dataLimitePagamento>" + ConteudoGnrePeer(dados, "dataVencimento") +
         "</ns1:dataLimitePagamento><ns1:nossoNumero>" + numero + "</ns1:nossoNumero>"
         "<ns1:linhaDigitavel>" + linha + "</ns1:linhaDigitavel><ns1:codigoBarras>" + barras +
         "</ns1:codigoBarras></ns1:guia>";
}

// A recorded reply with its status code and description replaced.
std::string SituacaoGnrePeer(std::string mensagem, const std::string& codigo, int novo,
                             const std::string& descricao) {
  mensagem = Trocar(mensagem, "<ns1:codigo>" + codigo + "</ns1:codigo>",
                    "<ns1:codigo>" + std::to_string(novo) + "</ns1:codigo>");
  const std::size_t p = mensagem.find("<ns1:descricao>");
  const std::size_t q = mensagem.find("</ns1:descricao>");
  if (p != std::string::npos && q != std::string::npos)
    mensagem.replace(p + 15, q - p - 15, descricao);
  return mensagem;
}

std::string SemReciboGnrePeer(const std::string& mensagem) {
  const std::size_t p = mensagem.find("<ns1:recibo>");
  const std::size_t q = mensagem.find("</ns1:recibo>");
  return mensagem.substr(0, p) + mensagem.substr(q + 13);
}

// xmllint's verdict; its report in `saida`.
bool ValidarGnrePeer(const std::string& xml, const std::string& schema, const std::string& pasta,
             std::string& saida) {
  static std::mutex m;
  std::lock_guard<std::mutex> trava(m);
  const std::string arquivo = pasta + "/mensagem.xml";
  const std::string relatorio = pasta + "/xmllint.txt";
  Escrever(arquivo, xml);
  std::vector<std::string> args = {"xmllint", "--noout", "--nonet", "--schema", schema, arquivo};
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, relatorio.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&acoes, 1, 2);
  // The peer's thread blocks SIGPIPE; the tool starts with the default mask.
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  sigset_t vazio;
  sigemptyset(&vazio);
  posix_spawnattr_setsigmask(&atributos, &vazio);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int erro = posix_spawnp(&pid, "xmllint", &acoes, &atributos, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  posix_spawnattr_destroy(&atributos);
  if (erro != 0) throw std::runtime_error(std::string("TGnrePeer: cannot run xmllint: ") + std::strerror(erro));
  int estado = 0;
  while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  saida = LerGnrePeer(relatorio);
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

std::string EnvelopeGnrePeer(const std::string& resposta, const std::string& servico,
                     const std::string& mensagem) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
         "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" +
         resposta + " xmlns=\"" + kNamespace + "/webservice/" + servico + "\">" + mensagem +
         "</" + resposta + "></soap:Body></soap:Envelope>";
}

std::string FalhaGnrePeer(const std::string& motivo) {
  std::string texto = Trocar(Trocar(Trocar(motivo, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault>"
         "<soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code><soap:Reason><soap:Text "
         "xml:lang=\"pt\">" + texto + "</soap:Text></soap:Reason></soap:Fault></soap:Body>"
         "</soap:Envelope>";
}

}  // namespace

struct TGnrePeer::Impl {
  TGnrePeerOptions opcoes;
  std::string schemas, fixtures, pasta;
  mutable std::mutex m;
  std::vector<TGnreRequest> pedidos;
  int emProcessamento = 0;
  bool omitirRecibo = false;
  bool ultimoLoteV1 = false;  // the last batch received was of layout 1.00
  int lotes = 0;              // batches received
  std::pair<int, std::string> recusa, rejeicao;  // the next batch's refusal; code 0: none
  std::map<std::string, std::pair<int, std::string>> rejeitados;  // by receipt
  std::pair<int, std::string> rejeicaoGuia;  // the next batch's guide rejection; code 0: none
  struct TGuiaRejeitada {
    std::string guia;
    std::pair<int, std::string> motivo;
  };
  std::map<std::string, TGuiaRejeitada> guiasRejeitadas;  // by receipt
  std::vector<std::string> derrubar;                                // services
  std::vector<TGnreGuide> emitidas;
  std::function<void(const std::string&, const std::string&)> antesDaResposta;
  std::unique_ptr<TTlsPeer> peer;

  // Whether the next answer of `servico` is to be cut off; takes the switch.
  bool Derrubar(const std::string& servico) {
    for (auto i = derrubar.begin(); i != derrubar.end(); ++i)
      if (*i == servico) {
        derrubar.erase(i);
        return true;
      }
    return false;
  }

  // A batch that passed its schema: refused at once, or received with a receipt and its
  // guides issued (unless its processing is to refuse it). The reply; its receipt in `recibo`.
  std::string Recebe(const std::string& lote, std::string& recibo) {
    std::string mensagem = LerGnrePeer(fixtures + "/recibo_100.xml");
    if (recusa.first != 0) {
      mensagem = SemReciboGnrePeer(SituacaoGnrePeer(mensagem, "100", recusa.first, recusa.second));
      recusa = {};
      return mensagem;
    }
    ultimoLoteV1 = lote.find("versao=\"2.00\"") == std::string::npos;
    recibo = opcoes.ReciboPorLote ? std::to_string(std::stoll(opcoes.Recibo) + lotes)
                                  : opcoes.Recibo;
    ++lotes;
    if (rejeicao.first != 0) {
      rejeitados[recibo] = rejeicao;
      rejeicao = {};
    } else if (rejeicaoGuia.first != 0) {
      const std::vector<std::string> guias = GuiasDoLoteGnrePeer(lote);
      guiasRejeitadas[recibo] = {guias.empty() ? std::string() : guias.front(), rejeicaoGuia};
      rejeicaoGuia = {};
    } else {
      for (const std::string& id : GuiasDoLoteGnrePeer(lote))
        emitidas.push_back({recibo, id, lote});
    }
    mensagem = Trocar(mensagem, "{RECIBO}", recibo);
    if (omitirRecibo) {
      mensagem = SemReciboGnrePeer(mensagem);
      omitirRecibo = false;
    }
    return mensagem;
  }

  // The recorded result with the guides the batch of `recibo` sent, issued in order.
  std::string ResultadoDoLote(const std::string& gravado, const std::string& recibo) {
    std::string guias;
    int n = 0;
    for (const TGnreGuide& g : emitidas) {
      ++n;
      if (g.Recibo != recibo) continue;
      for (std::size_t p = g.Lote.find("<TDadosGNRE"); p != std::string::npos;
           p = g.Lote.find("<TDadosGNRE", p + 1)) {
        const std::string dados = ConteudoGnrePeer(g.Lote.substr(p), "TDadosGNRE");
        if (ConteudoGnrePeer(dados, "identificadorGuia") == g.Identificador) {
          guias += GuiaEmitidaGnrePeer(dados, n);
          break;
        }
      }
    }
    const std::size_t de = gravado.find("<ns1:resultado>");
    const std::size_t ate = gravado.find("</ns1:resultado>");
    if (de == std::string::npos || ate == std::string::npos) return gravado;
    return gravado.substr(0, de + 15) + guias + gravado.substr(ate);
  }

  TPeerResponse Atender(const TPeerRequest& r) {
    TGnreRequest reg;
    const std::string caminho = r.Path;
    const std::string base = "/gnreWS/services/";
    if (caminho.rfind(base, 0) == 0) reg.Service = caminho.substr(base.size());
    std::string tipo = r.Header("Content-Type");
    if (const std::size_t a = tipo.find("action="); a != std::string::npos) {
      reg.Action = tipo.substr(a + 7);
      reg.Action = reg.Action.substr(0, reg.Action.find(';'));
    } else {
      reg.Action = r.Header("SOAPAction");
    }
    if (reg.Action.size() >= 2 && reg.Action.front() == '"') reg.Action = reg.Action.substr(1, reg.Action.size() - 2);
    reg.Header = ConteudoGnrePeer(r.Body, "gnreCabecMsg");
    reg.Message = ConteudoGnrePeer(r.Body, "gnreDadosMsg");

    std::string schema;
    std::string resposta, mensagem, recibo;
    if (reg.Service == "GnreLoteRecepcao") {
      schema = reg.Message.find("versao=\"2.00\"") != std::string::npos ? "lote_gnre_v2.00.xsd"
                                                                         : "lote_gnre_v1.00.xsd";
      resposta = "processarResponse";
    } else if (reg.Service == "GnreResultadoLote") {
      schema = "lote_gnre_consulta_v1.00.xsd";
      resposta = "gnreRespostaMsg";
    } else if (reg.Service == "GnreConfigUF") {
      schema = "consulta_config_uf_v1.00.xsd";
      resposta = "gnreRespostaMsg";
    }
    const std::string acaoEsperada = std::string(kNamespace) + "/webservice/" + reg.Service;
    if (schema.empty())
      reg.Detail = "serviço desconhecido: " + caminho;
    else if (reg.Action != acaoEsperada)
      reg.Detail = "ação " + reg.Action + " em vez de " + acaoEsperada;
    else if (reg.Header.find("<cUF>") == std::string::npos ||
             reg.Header.find("<versaoDados>") == std::string::npos)
      reg.Detail = "cabeçalho sem cUF ou versaoDados: " + reg.Header;
    else
      reg.Valid = ValidarGnrePeer(reg.Message, schemas + "/" + schema, pasta, reg.Detail);

    TPeerResponse resp;
    resp.Headers.emplace_back("Content-Type", "application/soap+xml; charset=utf-8");
    if (!reg.Valid) {
      resp.Status = 500;
      resp.Body = FalhaGnrePeer(reg.Detail);
    } else {
      std::lock_guard<std::mutex> trava(m);
      if (reg.Service == "GnreLoteRecepcao") {
        mensagem = Recebe(reg.Message, recibo);
      } else if (reg.Service == "GnreResultadoLote") {
        recibo = ConteudoGnrePeer(reg.Message, "numeroRecibo");
        const auto rejeitado = rejeitados.find(recibo);
        const bool processando = rejeitado == rejeitados.end() && emProcessamento > 0;
        if (processando) --emProcessamento;
        mensagem = LerGnrePeer(fixtures + (processando || rejeitado != rejeitados.end()
                                               ? "/resultado_401.xml"
                                           : ultimoLoteV1 ? "/resultado_402_v1.xml"
                                                          : "/resultado_402.xml"));
        if (rejeitado != rejeitados.end())
          mensagem = SituacaoGnrePeer(mensagem, "401", rejeitado->second.first,
                                      rejeitado->second.second);
        if (const auto g = guiasRejeitadas.find(recibo); g != guiasRejeitadas.end() && !processando) {
          mensagem = LerGnrePeer(fixtures + "/resultado_402_guia_rejeitada.xml");
          mensagem = Trocar(mensagem, "{GUIA}", g->second.guia);
          mensagem = Trocar(mensagem, "{CODIGO}", std::to_string(g->second.motivo.first));
          mensagem = Trocar(mensagem, "{MOTIVO}", g->second.motivo.second);
        }
        if (opcoes.GuiasDoLote && !processando && rejeitado == rejeitados.end() &&
            guiasRejeitadas.find(recibo) == guiasRejeitadas.end() && !ultimoLoteV1)
          mensagem = ResultadoDoLote(mensagem, recibo);
        mensagem = Trocar(mensagem, "{RECIBO}", recibo);
      } else {
        mensagem = LerGnrePeer(fixtures + "/config_uf_450.xml");
      }
      while (!mensagem.empty() && (mensagem.back() == '\n' || mensagem.back() == '\r'))
        mensagem.pop_back();
      reg.Reply = mensagem;
      resp.Body = EnvelopeGnrePeer(resposta, reg.Service, mensagem);
      if (Derrubar(reg.Service)) {
        // Headers announce the whole reply; half of it goes out before the connection closes.
        resp.ContentLength = int64_t(resp.Body.size());
        resp.Body.resize(resp.Body.size() / 2);
        reg.Detail = "conexão derrubada no meio da resposta";
      }
    }
    std::function<void(const std::string&, const std::string&)> gancho;
    {
      std::lock_guard<std::mutex> trava(m);
      pedidos.push_back(reg);
      if (reg.Valid) gancho = antesDaResposta;
    }
    if (gancho) gancho(reg.Service, recibo);
    return resp;
  }
};

TGnrePeer::TGnrePeer(TGnrePeerOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& i = *impl_;
  i.opcoes = std::move(options);
  std::string raiz = i.opcoes.SchemasDir;
  if (raiz.empty()) {
    const char* env = std::getenv("QUORVANTIX_SCHEMAS");
    raiz = env != nullptr && *env ? env : std::string(QV_SOURCE_DIR) + "/../shared/schemas";
  }
  i.schemas = raiz + "/gnre/2.00";
  if (!fs::is_directory(i.schemas)) throw std::runtime_error("TGnrePeer: no schemas at " + i.schemas);
  i.fixtures = i.opcoes.FixturesDir.empty() ? std::string(QV_SOURCE_DIR) + "/tests/fixtures/gnre"
                                            : i.opcoes.FixturesDir;
  char modelo[] = "/tmp/qv-gnre-peer-XXXXXX";
  if (mkdtemp(modelo) == nullptr) throw std::runtime_error("TGnrePeer: no work folder");
  i.pasta = modelo;
  i.peer = std::make_unique<TTlsPeer>([this](const TPeerRequest& r) { return impl_->Atender(r); },
                                      TPeerTls::RequireClientCert);
  i.peer->Start();
}

TGnrePeer::~TGnrePeer() {
  impl_->peer->Stop();
  std::error_code ec;
  fs::remove_all(impl_->pasta, ec);
}

std::string TGnrePeer::Url(const std::string& path) const { return impl_->peer->Url(path); }

std::string TGnrePeer::ServicosIni() const {
  std::string ini;
  for (const char* secao : {"GNRE_PE_P", "GNRE_PE_H"}) {
    ini += std::string("[") + secao + "]\r\n";
    for (const char* versao : {"1.00", "2.00"}) {
      ini += std::string("GnreRecepcao_") + versao + "=" + Url("/gnreWS/services/GnreLoteRecepcao") + "\r\n";
      ini += std::string("GnreRetRecepcao_") + versao + "=" + Url("/gnreWS/services/GnreResultadoLote") + "\r\n";
      ini += std::string("GnreConsultaConfigUF_") + versao + "=" + Url("/gnreWS/services/GnreConfigUF") + "\r\n";
    }
  }
  return ini;
}

void TGnrePeer::SetResultsInProcessing(int n) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->emProcessamento = n;
}

void TGnrePeer::OmitNextReceipt() {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->omitirRecibo = true;
}

void TGnrePeer::RefuseNextBatch(int codigo, const std::string& descricao) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->recusa = {codigo, descricao};
}

void TGnrePeer::RejectNextBatch(int codigo, const std::string& descricao) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->rejeicao = {codigo, descricao};
}

void TGnrePeer::RejectGuideOfNextBatch(int codigo, const std::string& descricao) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->rejeicaoGuia = {codigo, descricao};
}

void TGnrePeer::DropNextReply(const std::string& service) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->derrubar.push_back(service);
}

void TGnrePeer::SetBeforeReply(
    std::function<void(const std::string& service, const std::string& recibo)> hook) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->antesDaResposta = std::move(hook);
}

std::vector<TGnreGuide> TGnrePeer::Issued() const {
  std::lock_guard<std::mutex> trava(impl_->m);
  return impl_->emitidas;
}

std::vector<TGnreRequest> TGnrePeer::Requests() const {
  std::lock_guard<std::mutex> trava(impl_->m);
  return impl_->pedidos;
}

}  // namespace qvtest
