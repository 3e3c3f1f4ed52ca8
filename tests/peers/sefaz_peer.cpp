#include "tests/peers/sefaz_peer.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"

extern char** environ;

namespace qvtest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNsNFeSefazPeer = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kNsSoap12SefazPeer = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kNsWsdlSefazPeer = "http://www.portalfiscal.inf.br/nfe/wsdl/";
constexpr const char* kVerAplicSefazPeer = "SEFAZLOCAL_4.00";
// Brasília's offset, which the authorities write after their own times.
constexpr int kFusoMinutos = -180;
// A decompressed message larger than this is refused (the authorities' limit is 500 KB).
constexpr size_t kMaxDescompactado = size_t(16) << 20;

// ---- Texts ---------------------------------------------------------------------------------

std::string EscaparSefazPeer(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

std::string MinusculasSefazPeer(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ApararSefazPeer(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool SoDigitos(const std::string& s, size_t tamanho) {
  if (s.size() != tamanho) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

std::string ZerosSefazPeer(uint64_t n, int largura) {
  std::string s = std::to_string(n);
  return s.size() < size_t(largura) ? std::string(size_t(largura) - s.size(), '0') + s : s;
}

std::string SemDeclaracaoSefazPeer(const std::string& xml) {
  if (xml.compare(0, 5, "<?xml") != 0) return xml;
  size_t fim = xml.find("?>");
  if (fim == std::string::npos) return xml;
  fim += 2;
  while (fim < xml.size() && (xml[fim] == '\n' || xml[fim] == '\r')) ++fim;
  return xml.substr(fim);
}

std::string LerArquivoSefazPeer(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw std::runtime_error("TSefazPeer: cannot read " + caminho);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void GravarArquivoSefazPeer(const std::string& caminho, const std::string& bytes) {
  std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(bytes.data(), std::streamsize(bytes.size())))
    throw std::runtime_error("TSefazPeer: cannot write " + caminho);
}

// The authority's clock: Brasília time with its offset, "2024-05-10T14:30:00-03:00".
struct THora {
  std::string texto;
  int ano2 = 0;  // two-digit year
  std::string aamm;
};

THora AgoraSefazPeer(int deslocamentoSegundos = 0) {
  std::time_t t = std::time(nullptr) + kFusoMinutos * 60 + deslocamentoSegundos;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  THora h;
  h.texto = std::string(buf) + "-03:00";
  h.ano2 = tm.tm_year % 100;
  std::snprintf(buf, sizeof buf, "%02d%02d", tm.tm_year % 100, tm.tm_mon + 1);
  h.aamm = buf;
  return h;
}

const std::map<std::string, int>& CodigosUF() {
  static const std::map<std::string, int> k = {
      {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
      {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
      {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
      {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};
  return k;
}

// The check digit of the first 43 digits of an access key (modulus 11, weights 2 to 9).
char DigitoChave(const std::string& k43) {
  int soma = 0, peso = 2;
  for (size_t i = k43.size(); i-- > 0;) {
    soma += (k43[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
}

// ---- Base64 and gzip ---------------------------------------------------------------------

constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64SefazPeer(const std::string& bytes) {
  std::string r;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                       uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) r += kBase64[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    r += kBase64[(v >> 18) & 63];
    r += kBase64[(v >> 12) & 63];
    r += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
    r += '=';
  }
  return r;
}

// Whitespace is skipped; anything else outside the alphabet, or a bad length, fails.
bool DeBase64SefazPeer(const std::string& texto, std::string& bytes) {
  bytes.clear();
  uint32_t acumulado = 0;
  int bits = 0, padding = 0;
  for (unsigned char c : texto) {
    if (std::isspace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const char* p = std::strchr(kBase64, c);
    if (c == 0 || p == nullptr || padding > 0) return false;
    acumulado = acumulado << 6 | uint32_t(p - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((acumulado >> bits) & 0xFF);
    }
  }
  return padding <= 2 && bits < 6;
}

// Only a gzip stream (magic 1f 8b) is accepted, as the services require.
bool GunzipSefazPeer(const std::string& bytes, std::string& out) {
  out.clear();
  if (bytes.size() < 18 || uint8_t(bytes[0]) != 0x1f || uint8_t(bytes[1]) != 0x8b) return false;
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  char buf[65536];
  int r = Z_OK;
  while (r == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) break;
    out.append(buf, sizeof buf - z.avail_out);
    if (out.size() > kMaxDescompactado) r = Z_MEM_ERROR;
  }
  inflateEnd(&z);
  return r == Z_STREAM_END;
}

// ---- XML -----------------------------------------------------------------------------------

struct TLiberarDocSefazPeer {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDocSefazPeer = std::unique_ptr<xmlDoc, TLiberarDocSefazPeer>;

// Outside text: no network, no DTD (a document that declares one is refused), entities left
// unexpanded.
TDocSefazPeer AnalisarSefazPeer(const std::string& texto) {
  if (texto.size() > size_t(64) << 20) return nullptr;
  TDocSefazPeer doc(xmlReadMemory(texto.data(), int(texto.size()), "mensagem.xml", nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc && doc->intSubset) doc.reset();
  if (doc && !xmlDocGetRootElement(doc.get())) doc.reset();
  return doc;
}

bool NomeSefazPeer(const xmlNode* n, const char* local) {
  return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST local) == 0;
}

std::string NamespaceSefazPeer(const xmlNode* n) {
  return n && n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : "";
}

xmlNode* PrimeiroElementoSefazPeer(const xmlNode* pai) {
  if (!pai) return nullptr;
  for (xmlNode* c = pai->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}

xmlNode* FilhoSefazPeer(const xmlNode* pai, const char* local) {
  if (!pai) return nullptr;
  for (xmlNode* c = pai->children; c; c = c->next)
    if (NomeSefazPeer(c, local)) return c;
  return nullptr;
}

std::vector<xmlNode*> Filhos(const xmlNode* pai, const char* local) {
  std::vector<xmlNode*> r;
  if (pai)
    for (xmlNode* c = pai->children; c; c = c->next)
      if (NomeSefazPeer(c, local)) r.push_back(c);
  return r;
}

std::string TextoSefazPeer(const xmlNode* n) {
  if (!n) return {};
  xmlChar* c = xmlNodeGetContent(n);
  std::string r = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return ApararSefazPeer(r);
}

// The text of the element at the path of local names below `n`.
std::string EmSefazPeer(const xmlNode* n, std::initializer_list<const char*> caminho) {
  const xmlNode* atual = n;
  for (const char* nome : caminho) atual = FilhoSefazPeer(atual, nome);
  return TextoSefazPeer(atual);
}

std::string AtributoSefazPeer(const xmlNode* n, const char* nome) {
  if (!n) return {};
  xmlChar* v = xmlGetProp(n, BAD_CAST nome);
  std::string r = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return ApararSefazPeer(r);
}

// The element as a document of its own, every namespace it uses declared on it, with the
// XML declaration. Signatures stay valid: their canonical form sees the same namespaces.
std::string IsoladoSefazPeer(const xmlNode* n) {
  TDocSefazPeer doc(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* copia = xmlDocCopyNode(const_cast<xmlNode*>(n), doc.get(), 1);
  if (!copia) throw std::runtime_error("TSefazPeer: xmlDocCopyNode");
  // The copy declares on itself the namespaces it takes from its ancestors; nothing more
  // may be added (an extra declaration would enter the canonical form and break the digest).
  xmlDocSetRootElement(doc.get(), copia);
  xmlChar* buf = nullptr;
  int tamanho = 0;
  xmlDocDumpMemoryEnc(doc.get(), &buf, &tamanho, "UTF-8");
  std::string r(reinterpret_cast<const char*>(buf), size_t(tamanho));
  xmlFree(buf);
  return r;
}

// ---- External tools ------------------------------------------------------------------------

// Removes the work files of one check when it ends, so a long run leaves nothing behind.
struct TArquivosTemporarios {
  std::vector<std::string> nomes;
  ~TArquivosTemporarios() {
    std::error_code ec;
    for (const std::string& n : nomes) fs::remove(n, ec);
  }
};

// Runs the program (found on PATH) with stdin from /dev/null and stdout and stderr into
// `saida`; its exit code, or -1 when it did not exit normally.
int ExecutarSefazPeer(const std::vector<std::string>& args, const std::string& arquivoSaida,
             std::string& saida) {
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 1, arquivoSaida.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_adddup2(&acoes, 1, 2);
  // The peer's thread blocks SIGPIPE; the tool must start with the default mask.
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  sigset_t vazio;
  sigemptyset(&vazio);
  posix_spawnattr_setsigmask(&atributos, &vazio);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int erro = posix_spawnp(&pid, argv[0], &acoes, &atributos, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  posix_spawnattr_destroy(&atributos);
  if (erro != 0)
    throw std::runtime_error("TSefazPeer: cannot run " + args[0] + ": " + std::strerror(erro));
  int estado = 0;
  while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  saida = ApararSefazPeer(LerArquivoSefazPeer(arquivoSaida));
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// ---- Services ------------------------------------------------------------------------------

enum class TTipoServico {
  Status,
  Lote,
  Recibo,
  Protocolo,
  Inutilizacao,
  Evento,
  Cadastro,
  Distribuicao
};

struct TServicoSefazPeer {
  TTipoServico tipo;
  const char* caminho;   // the path on this peer
  const char* wsdl;      // after kNsWsdl
  const char* operacao;  // the SOAP action is kNsWsdl + wsdl + "/" + operacao
  const char* chaveIni;  // the services-INI key
};

constexpr TServicoSefazPeer kServicosSefazPeer[] = {
    {TTipoServico::Status, "/ws/NFeStatusServico4.asmx", "NFeStatusServico4", "nfeStatusServicoNF",
     "NfeStatusServico_4.00"},
    {TTipoServico::Lote, "/ws/NFeAutorizacao4.asmx", "NFeAutorizacao4", "nfeAutorizacaoLote",
     "NfeAutorizacao_4.00"},
    {TTipoServico::Recibo, "/ws/NFeRetAutorizacao4.asmx", "NFeRetAutorizacao4",
     "nfeRetAutorizacaoLote", "NfeRetAutorizacao_4.00"},
    {TTipoServico::Protocolo, "/ws/NFeConsultaProtocolo4.asmx", "NFeConsultaProtocolo4",
     "nfeConsultaNF", "NfeConsultaProtocolo_4.00"},
    {TTipoServico::Inutilizacao, "/ws/NFeInutilizacao4.asmx", "NFeInutilizacao4",
     "nfeInutilizacaoNF", "NfeInutilizacao_4.00"},
    {TTipoServico::Evento, "/ws/NFeRecepcaoEvento4.asmx", "NFeRecepcaoEvento4", "nfeRecepcaoEvento",
     "RecepcaoEvento_4.00"},
    {TTipoServico::Cadastro, "/ws/CadConsultaCadastro4.asmx", "CadConsultaCadastro4",
     "consultaCadastro", "NfeConsultaCadastro_4.00"},
    {TTipoServico::Distribuicao, "/ws/NFeDistribuicaoDFe.asmx", "NFeDistribuicaoDFe",
     "nfeDistDFeInteresse", "NFeDistribuicaoDFe_1.00"},
};

// The lot schema of each kind of event; any other kind is checked by the generic one.
struct TSchemaEvento {
  const char* tpEvento;
  const char* arquivo;
};
constexpr TSchemaEvento kSchemasEvento[] = {
    {"110111", "evento-cancelamento-1.00/envEventoCancNFe_v1.00.xsd"},
    {"110110", "evento-cce-1.00/envCCe_v1.00.xsd"},
    {"210200", "evento-manifestacao-1.00/envConfRecebto_v1.00.xsd"},
    {"210210", "evento-manifestacao-1.00/envConfRecebto_v1.00.xsd"},
    {"210220", "evento-manifestacao-1.00/envConfRecebto_v1.00.xsd"},
    {"210240", "evento-manifestacao-1.00/envConfRecebto_v1.00.xsd"},
    {"110140", "evento-epec-1.00/envEPEC_v1.00.xsd"},
    {"110150", "evento-ator-interessado-1.00/envEventoAtorInteressado_v1.00.xsd"},
    {"110130", "evento-entrega-1.00/envEventoEntregaNFe_v1.00.xsd"},
    {"110131", "evento-entrega-1.00/envEventoCancEntregaNFe_v1.00.xsd"},
    {"110192", "evento-insucesso-1.00/envEventoInsucessoNFe_v1.00.xsd"},
    {"110193", "evento-insucesso-1.00/envEventoCancInsucessoNFe_v1.00.xsd"},
};
constexpr const char* kSchemaEventoGenerico = "evento-generico-1.00/envEvento_v1.00.xsd";

const char* const kModelosSefazPeer[] = {"soap-envelope.xml",
                                "soap-fault.xml",
                                "retConsStatServ.xml",
                                "retEnviNFe.xml",
                                "infRec.xml",
                                "protNFe.xml",
                                "protNFe-rejeicao.xml",
                                "retConsReciNFe.xml",
                                "retConsSitNFe.xml",
                                "retEnvEvento.xml",
                                "retEvento.xml",
                                "procEventoNFe.xml",
                                "retInutNFe.xml",
                                "faixaInut.xml",
                                "retConsCad.xml",
                                "infCad.xml",
                                "retDistDFeInt.xml",
                                "distribuicao-nfe.xml",
                                "distribuicao-evento.xml",
                                "nfeProc.xml",
                                "distribuicao-resNFe.xml",
                                "distribuicao-resEvento.xml"};

using TValores = std::vector<std::pair<std::string, std::string>>;

// What a service handler answers: the message of the reply and its cStat.
struct TRetorno {
  int cStat = 0;
  std::string xml;
};

// An authorised note, with the events registered for it.
struct TNotaSefazPeer {
  std::string chave, nRec, nProt, digVal, dhRecbto, tpAmb, protNFe, xMotivo;
  int situacao = 100;                // 100, 101 / 151 once cancelled, or a denial's code
  std::vector<std::string> eventos;  // procEventoNFe texts, in registration order
};

struct TLote {
  std::string cUF, tpAmb;
  std::vector<std::string> protocolos;
  int emProcessamento = 0;  // receipt queries still to answer 105
};

// One document of the distribution: its NSU, schema name and text.
struct TDocumento {
  uint64_t nsu = 0;
  std::string schema, xml, chave;
};

// The texts of one distributed note: summary, authorised note, and a correction letter's
// summary and processed event.
struct TNotaDistribuida {
  std::string chave, resNFe, procNFe, resEvento, procEvento;
};

// A message that failed the schema: the lot's (or message's) reply carries this status.
constexpr int kFalhaSchema = 225;

}  // namespace

struct TSefazPeer::Impl {
  TSefazPeerOptions Opcoes;
  std::string PastaFixtures;
  bool PastaTemporaria = false;
  std::map<std::string, std::string> Modelos;
  std::unique_ptr<TTlsPeer> Servidor;

  mutable std::mutex Mutex;  // guards everything below; the handler holds it while it works
  std::vector<TSefazRequest> Registros;
  int EmProcessamento = 0;
  bool RejeitarProxima = false;
  int RejeicaoCStat = 0;
  std::string RejeicaoMotivo;
  bool DerrubarProximoLote = false;
  int AtrasoProximoLote = 0;
  int DenegarCStat = 0;
  std::string DenegarMotivo;
  int ConsultaCStat = 0;
  std::string ConsultaMotivo;
  int InutilizacaoCStat = 0;
  std::string InutilizacaoMotivo;
  bool ForaDoPrazo = false;
  std::function<void(const std::string&)> AoAutorizar;
  std::vector<TSefazPeer::TAuthorisation> Autorizadas;
  uint64_t SeqProtocolo = 0, SeqRecibo = 0, SeqArquivo = 0, SeqNumeroDistribuicao = 4320;
  std::map<std::string, TNotaSefazPeer> Notas;            // by key
  std::map<std::string, std::string> Numeracao;  // cUF + CNPJ + model + series + number -> key
  std::map<std::string, TLote> Lotes;            // by receipt number
  std::set<std::string> EventosRegistrados;      // key + type + sequence
  std::map<std::string, std::vector<TDocumento>> Distribuicao;  // by requester
  std::set<std::string> DistribuicaoFixada;  // requesters whose documents a test set
  int TamanhoPagina = 0;                      // documents per answer; 0: all
  int DistribuicaoCStat = 0;
  std::string DistribuicaoMotivo;
  std::vector<std::pair<int, std::string>> RespostasEventos;  // forced, in order
  bool DerrubarProximoEvento = false;
  bool DerrubarProximaConsulta = false;
  int AtrasoProximaConsulta = 0;
  std::function<void(const std::string&, const std::string&, int)> AoRegistrarEvento;
  std::function<void(const std::string&)> AoConsultar;
  std::vector<TSefazPeer::TRegisteredEvent> EventosRegistradosLista;

  std::string Preencher(const std::string& modelo, const TValores& valores) const {
    std::string t = Modelos.at(modelo);
    for (const auto& [nome, valor] : valores) {
      const std::string marca = "{{" + nome + "}}";
      for (size_t p = t.find(marca); p != std::string::npos; p = t.find(marca, p + valor.size()))
        t.replace(p, marca.size(), valor);
    }
    if (t.find("{{") != std::string::npos)
      throw std::logic_error("TSefazPeer: unfilled field in " + modelo + ": " +
                             t.substr(t.find("{{"), 40));
    return t;
  }

  std::string ArquivoDeTrabalho(const std::string& sufixo) {
    return Opcoes.WorkDir + "/" + std::to_string(++SeqArquivo) + "-" + sufixo;
  }

  std::string NovoProtocolo(const std::string& cUF) {
    return "1" + (SoDigitos(cUF, 2) ? cUF : std::string("35")) + ZerosSefazPeer(uint64_t(AgoraSefazPeer().ano2), 2) +
           ZerosSefazPeer(++SeqProtocolo, 10);
  }
  std::string NovoRecibo(const std::string& cUF) {
    return (SoDigitos(cUF, 2) ? cUF : std::string("35")) + "1" + ZerosSefazPeer(++SeqRecibo, 12);
  }

  // Empty when the text validates against the schema; otherwise xmllint's report.
  std::string ValidarSchema(const std::string& schema, const std::string& xml) {
    const std::string xsd = Opcoes.SchemasDir + "/nfe/" + schema;
    if (!fs::exists(xsd)) throw std::runtime_error("TSefazPeer: schema not found: " + xsd);
    const std::string arquivo = ArquivoDeTrabalho("mensagem.xml");
    const TArquivosTemporarios apagar{{arquivo, arquivo + ".out"}};
    GravarArquivoSefazPeer(arquivo, xml);
    std::string saida;
    const int rc = ExecutarSefazPeer({"xmllint", "--noout", "--nonet", "--schema", xsd, arquivo},
                            arquivo + ".out", saida);
    return rc == 0 ? std::string() : (saida.empty() ? "xmllint failed" : saida);
  }

  // Empty when the element's enveloped signature verifies against the trusted CA.
  std::string VerificarAssinatura(const xmlNode* assinado, const char* elementoId) {
    if (!FilhoSefazPeer(assinado, "Signature")) return "elemento sem assinatura";
    const std::string arquivo = ArquivoDeTrabalho("assinado.xml");
    const TArquivosTemporarios apagar{{arquivo, arquivo + ".out"}};
    GravarArquivoSefazPeer(arquivo, IsoladoSefazPeer(assinado));
    std::string saida;
    const int rc = ExecutarSefazPeer({"xmlsec1", "--verify", "--trusted-pem", Opcoes.CaFile,
                             std::string("--id-attr:Id"), elementoId, arquivo},
                            arquivo + ".out", saida);
    return rc == 0 ? std::string() : (saida.empty() ? "xmlsec1 failed" : saida);
  }

  // Signs the element identified by its Id attribute on `elementoId` with the other
  // company's key; the signed text without its declaration.
  std::string AssinarComoOutraEmpresa(const std::string& xml, const char* elementoId) {
    const std::string entrada = ArquivoDeTrabalho("modelo.xml");
    const std::string assinado = entrada + ".assinado";
    const TArquivosTemporarios apagar{{entrada, assinado, entrada + ".out"}};
    GravarArquivoSefazPeer(entrada, xml);
    std::string saida;
    if (ExecutarSefazPeer({"xmlsec1", "--sign", "--privkey-pem",
                  Opcoes.OtherCompanyKeyFile + "," + Opcoes.OtherCompanyCertFile,
                  std::string("--id-attr:Id"), elementoId, "--output", assinado, entrada},
                 entrada + ".out", saida) != 0)
      throw std::runtime_error("TSefazPeer: xmlsec1 --sign failed: " + saida);
    return SemDeclaracaoSefazPeer(LerArquivoSefazPeer(assinado));
  }

  // ---- Replies ----

  static std::string Ambiente(const std::string& tpAmb) { return tpAmb == "1" ? "1" : "2"; }
  static std::string UF(const std::string& cUF) { return SoDigitos(cUF, 2) ? cUF : "35"; }

  TRetorno Status(const xmlNode* m, int rejeicao, const std::string& motivo) {
    TRetorno r;
    r.cStat = rejeicao ? rejeicao : 107;
    r.xml = Preencher("retConsStatServ.xml",
                      {{"tpAmb", Ambiente(EmSefazPeer(m, {"tpAmb"}))},
                       {"verAplic", kVerAplicSefazPeer},
                       {"cStat", std::to_string(r.cStat)},
                       {"xMotivo", EscaparSefazPeer(rejeicao ? motivo : "Serviço em Operação")},
                       {"cUF", UF(EmSefazPeer(m, {"cUF"}))},
                       {"dhRecbto", AgoraSefazPeer().texto}});
    return r;
  }

  std::string RetEnviNFe(const std::string& tpAmb, const std::string& cUF, int cStat,
                         const std::string& xMotivo, const std::string& resultado) const {
    return Preencher("retEnviNFe.xml", {{"tpAmb", Ambiente(tpAmb)},
                                        {"verAplic", kVerAplicSefazPeer},
                                        {"cStat", std::to_string(cStat)},
                                        {"xMotivo", EscaparSefazPeer(xMotivo)},
                                        {"cUF", UF(cUF)},
                                        {"dhRecbto", AgoraSefazPeer().texto},
                                        {"resultado", resultado}});
  }

  std::string ProtocoloRejeicao(const std::string& tpAmb, const std::string& chave,
                                const std::string& digVal, int cStat, const std::string& xMotivo) {
    return Preencher("protNFe-rejeicao.xml", {{"tpAmb", Ambiente(tpAmb)},
                                              {"verAplic", kVerAplicSefazPeer},
                                              {"chNFe", EscaparSefazPeer(chave)},
                                              {"dhRecbto", AgoraSefazPeer().texto},
                                              {"digVal", EscaparSefazPeer(digVal)},
                                              {"cStat", std::to_string(cStat)},
                                              {"xMotivo", EscaparSefazPeer(xMotivo)}});
  }

  // The protocol of one note of a lot: checked, then authorised or refused.
  std::string ProcessarNota(const xmlNode* nfe, const std::string& nRec, std::string& detalhe) {
    const xmlNode* inf = FilhoSefazPeer(nfe, "infNFe");
    const xmlNode* ide = FilhoSefazPeer(inf, "ide");
    std::string chave = AtributoSefazPeer(inf, "Id");
    if (chave.compare(0, 3, "NFe") == 0) chave.erase(0, 3);
    const std::string tpAmb = EmSefazPeer(ide, {"tpAmb"});
    const std::string digVal = EmSefazPeer(nfe, {"Signature", "SignedInfo", "Reference", "DigestValue"});

    if (RejeitarProxima) {
      RejeitarProxima = false;
      return ProtocoloRejeicao(tpAmb, chave, digVal, RejeicaoCStat, RejeicaoMotivo);
    }
    if (std::string erro = VerificarAssinatura(nfe, "infNFe"); !erro.empty()) {
      detalhe += erro + "\n";
      return ProtocoloRejeicao(tpAmb, chave, digVal, 297,
                               "Rejeição: Assinatura difere do calculado");
    }
    if (auto n = Notas.find(chave); n != Notas.end())
      return ProtocoloRejeicao(tpAmb, chave, digVal, 204,
                               "Rejeição: Duplicidade de NF-e [nRec:" + n->second.nRec + "]");
    // Issuer, model, series and number: the same note under another key is 539.
    const std::string numeracao = chave.substr(0, 2) + chave.substr(6, 14) + chave.substr(20, 14);
    if (auto n = Numeracao.find(numeracao); n != Numeracao.end())
      return ProtocoloRejeicao(
          tpAmb, chave, digVal, 539,
          "Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso [chNFe:" + n->second +
              "][nRec:" + Notas[n->second].nRec + "]");
    TNotaSefazPeer nota;
    nota.chave = chave;
    nota.nRec = nRec;
    nota.tpAmb = Ambiente(tpAmb);
    nota.nProt = NovoProtocolo(chave.substr(0, 2));
    nota.digVal = digVal;
    nota.dhRecbto = AgoraSefazPeer().texto;
    nota.xMotivo = "Autorizado o uso da NF-e";
    const bool denegada = DenegarCStat != 0;
    if (denegada) {
      nota.situacao = DenegarCStat;
      nota.xMotivo = DenegarMotivo;
      DenegarCStat = 0;
    }
    nota.protNFe = Preencher("protNFe.xml", {{"nProt", nota.nProt},
                                             {"tpAmb", nota.tpAmb},
                                             {"verAplic", kVerAplicSefazPeer},
                                             {"chNFe", chave},
                                             {"dhRecbto", nota.dhRecbto},
                                             {"digVal", EscaparSefazPeer(digVal)},
                                             {"cStat", std::to_string(nota.situacao)},
                                             {"xMotivo", EscaparSefazPeer(nota.xMotivo)}});
    Numeracao[numeracao] = chave;
    Notas[chave] = nota;
    if (denegada) return nota.protNFe;
    Autorizadas.push_back({chave, nota.nProt, digVal});
    if (AoAutorizar) AoAutorizar(chave);
    return nota.protNFe;
  }

  TRetorno Lote(const xmlNode* m, int rejeicao, const std::string& motivo, std::string& detalhe) {
    const std::vector<xmlNode*> notas = Filhos(m, "NFe");
    const xmlNode* ide = FilhoSefazPeer(FilhoSefazPeer(notas.empty() ? nullptr : notas[0], "infNFe"), "ide");
    const std::string tpAmb = EmSefazPeer(ide, {"tpAmb"}), cUF = EmSefazPeer(ide, {"cUF"});
    TRetorno r;
    if (rejeicao) {
      r.cStat = rejeicao;
      r.xml = RetEnviNFe(tpAmb, cUF, rejeicao, motivo, "");
      return r;
    }
    const bool sincrono = EmSefazPeer(m, {"indSinc"}) == "1";
    if (sincrono && notas.size() > 1) {
      r.cStat = 452;
      r.xml = RetEnviNFe(
          tpAmb, cUF, 452,
          "Rejeição: Solicitada resposta síncrona para Lote com mais de uma NF-e (indSinc=1)", "");
      return r;
    }
    const std::string nRec = NovoRecibo(cUF);
    TLote lote;
    lote.cUF = UF(cUF);
    lote.tpAmb = Ambiente(tpAmb);
    lote.emProcessamento = EmProcessamento;
    for (const xmlNode* n : notas) lote.protocolos.push_back(ProcessarNota(n, nRec, detalhe));
    if (sincrono) {
      r.cStat = 104;
      r.xml = RetEnviNFe(tpAmb, cUF, 104, "Lote processado", lote.protocolos.front());
    } else {
      r.cStat = 103;
      r.xml = RetEnviNFe(tpAmb, cUF, 103, "Lote recebido com sucesso",
                         Preencher("infRec.xml", {{"nRec", nRec}}));
    }
    Lotes[nRec] = std::move(lote);
    return r;
  }

  TRetorno Recibo(const xmlNode* m, int rejeicao, const std::string& motivo) {
    const std::string nRec = EmSefazPeer(m, {"nRec"});
    TRetorno r;
    std::string xMotivo, protocolos, cUF = nRec.substr(0, 2);
    auto lote = Lotes.find(nRec);
    if (rejeicao) {
      r.cStat = rejeicao;
      xMotivo = motivo;
    } else if (lote == Lotes.end()) {
      r.cStat = 106;
      xMotivo = "Lote não localizado";
    } else if (lote->second.emProcessamento > 0) {
      --lote->second.emProcessamento;
      r.cStat = 105;
      xMotivo = "Lote em processamento";
    } else {
      r.cStat = 104;
      xMotivo = "Lote processado";
      for (const std::string& p : lote->second.protocolos) protocolos += p;
    }
    r.xml = Preencher("retConsReciNFe.xml",
                      {{"tpAmb", Ambiente(EmSefazPeer(m, {"tpAmb"}))},
                       {"verAplic", kVerAplicSefazPeer},
                       {"nRec", SoDigitos(nRec, 15) ? nRec : std::string(15, '0')},
                       {"cStat", std::to_string(r.cStat)},
                       {"xMotivo", EscaparSefazPeer(xMotivo)},
                       {"cUF", UF(cUF)},
                       {"dhRecbto", AgoraSefazPeer().texto},
                       {"protocolos", protocolos}});
    return r;
  }

  TRetorno Protocolo(const xmlNode* m, int rejeicao, const std::string& motivo) {
    const std::string chave = EmSefazPeer(m, {"chNFe"});
    TRetorno r;
    std::string xMotivo, prot, eventos;
    auto nota = Notas.find(chave);
    if (rejeicao) {
      r.cStat = rejeicao;
      xMotivo = motivo;
    } else if (ConsultaCStat != 0) {
      r.cStat = ConsultaCStat;
      xMotivo = ConsultaMotivo;
      ConsultaCStat = 0;
    } else if (nota == Notas.end()) {
      r.cStat = 217;
      xMotivo = "Rejeição: NF-e não consta na base de dados da SEFAZ";
    } else {
      r.cStat = nota->second.situacao;
      xMotivo = r.cStat == 100   ? "Autorizado o uso da NF-e"
                : r.cStat == 101 ? "Cancelamento de NF-e homologado"
                : r.cStat == 151 ? "Cancelamento de NF-e homologado fora de prazo"
                                 : nota->second.xMotivo;
      prot = nota->second.protNFe;
      for (const std::string& e : nota->second.eventos) eventos += e;
    }
    r.xml = Preencher("retConsSitNFe.xml",
                      {{"tpAmb", Ambiente(EmSefazPeer(m, {"tpAmb"}))},
                       {"verAplic", kVerAplicSefazPeer},
                       {"cStat", std::to_string(r.cStat)},
                       {"xMotivo", EscaparSefazPeer(xMotivo)},
                       {"cUF", UF(chave.substr(0, 2))},
                       {"dhRecbto", AgoraSefazPeer().texto},
                       {"chNFe", SoDigitos(chave, 44) ? chave : std::string(44, '0')},
                       {"protNFe", prot},
                       {"eventos", eventos}});
    return r;
  }

  // One event of a lot: its retEvento, and the event registered against its note.
  std::string ProcessarEvento(const xmlNode* evento, std::string& detalhe) {
    const xmlNode* inf = FilhoSefazPeer(evento, "infEvento");
    const std::string chave = EmSefazPeer(inf, {"chNFe"}), tp = EmSefazPeer(inf, {"tpEvento"});
    const std::string seq = EmSefazPeer(inf, {"nSeqEvento"}), cOrgao = EmSefazPeer(inf, {"cOrgao"});
    std::string xEvento = EmSefazPeer(inf, {"detEvento", "descEvento"});
    if (xEvento.empty()) xEvento = "Evento";
    const bool cancelamento = tp == "110111" || tp == "110112";
    const bool daNota = cancelamento || tp == "110110";  // must name a note authorised here
    auto nota = Notas.find(chave);

    int cStat = 135;
    std::string xMotivo = "Evento registrado e vinculado a NF-e";
    if (std::string erro = VerificarAssinatura(evento, "infEvento"); !erro.empty()) {
      detalhe += erro + "\n";
      cStat = 297, xMotivo = "Rejeição: Assinatura difere do calculado";
    } else if (!RespostasEventos.empty()) {
      std::tie(cStat, xMotivo) = RespostasEventos.front();
      RespostasEventos.erase(RespostasEventos.begin());
    } else if (EventosRegistrados.count(chave + tp + seq)) {
      cStat = 573, xMotivo = "Rejeição: Duplicidade de evento";
    } else if (daNota && nota == Notas.end()) {
      cStat = 217, xMotivo = "Rejeição: NF-e não consta na base de dados da SEFAZ";
    } else if (cancelamento && nota->second.situacao != 100) {
      cStat = 573, xMotivo = "Rejeição: Duplicidade de evento";
    } else if (cancelamento && EmSefazPeer(inf, {"detEvento", "nProt"}) != nota->second.nProt) {
      cStat = 222, xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
    } else if (cancelamento && ForaDoPrazo) {
      cStat = 155, xMotivo = "Cancelamento homologado fora de prazo";
    }
    const bool registrado = cStat == 135 || cStat == 155;
    const std::string nProt = registrado ? NovoProtocolo(chave.substr(0, 2)) : "";
    const std::string retEvento = Preencher(
        "retEvento.xml",
        {{"Id", registrado ? " Id=\"ID" + nProt + "\"" : ""},
         {"tpAmb", Ambiente(EmSefazPeer(inf, {"tpAmb"}))},
         {"verAplic", kVerAplicSefazPeer},
         {"cOrgao", SoDigitos(cOrgao, 2) ? cOrgao : "91"},
         {"cStat", std::to_string(cStat)},
         {"xMotivo", EscaparSefazPeer(xMotivo)},
         {"chNFe", SoDigitos(chave, 44) ? chave : std::string(44, '0')},
         {"tpEvento", SoDigitos(tp, 6) ? tp : "000000"},
         {"xEvento", EscaparSefazPeer(xEvento)},
         {"nSeqEvento", SoDigitos(seq, seq.size()) && !seq.empty() && seq.size() <= 2 ? seq : "1"},
         {"dhRegEvento", AgoraSefazPeer().texto},
         {"nProt", registrado ? "<nProt>" + nProt + "</nProt>" : ""}});
    if (registrado) {
      EventosRegistrados.insert(chave + tp + seq);
      const std::string proc =
          Preencher("procEventoNFe.xml",
                    {{"evento", SemDeclaracaoSefazPeer(IsoladoSefazPeer(evento))}, {"retEvento", retEvento}});
      if (nota != Notas.end()) {
        nota->second.eventos.push_back(proc);
        if (cancelamento) nota->second.situacao = cStat == 155 ? 151 : 101;
      }
      TSefazPeer::TRegisteredEvent r;
      r.chNFe = chave;
      r.tpEvento = tp;
      r.nProt = nProt;
      r.procEventoNFe = proc;
      r.nSeqEvento = SoDigitos(seq, seq.size()) && !seq.empty() ? std::stoi(seq) : 0;
      r.cStat = cStat;
      EventosRegistradosLista.push_back(r);
      if (AoRegistrarEvento) AoRegistrarEvento(chave, tp, r.nSeqEvento);
    }
    return retEvento;
  }

  TRetorno Evento(const xmlNode* m, int rejeicao, const std::string& motivo, std::string& detalhe) {
    const std::vector<xmlNode*> eventos = Filhos(m, "evento");
    const xmlNode* primeiro = FilhoSefazPeer(eventos.empty() ? nullptr : eventos[0], "infEvento");
    const std::string cOrgao = EmSefazPeer(primeiro, {"cOrgao"}), idLote = EmSefazPeer(m, {"idLote"});
    TRetorno r;
    std::string retEventos;
    if (rejeicao) {
      r.cStat = rejeicao;
    } else {
      r.cStat = 128;
      for (const xmlNode* e : eventos) retEventos += ProcessarEvento(e, detalhe);
    }
    r.xml =
        Preencher("retEnvEvento.xml",
                  {{"idLote", SoDigitos(idLote, idLote.size()) && !idLote.empty() ? idLote : "0"},
                   {"tpAmb", Ambiente(EmSefazPeer(primeiro, {"tpAmb"}))},
                   {"verAplic", kVerAplicSefazPeer},
                   {"cOrgao", SoDigitos(cOrgao, 2) ? cOrgao : "91"},
                   {"cStat", std::to_string(r.cStat)},
                   {"xMotivo", EscaparSefazPeer(rejeicao ? motivo : "Lote de Evento Processado")},
                   {"retEventos", retEventos}});
    return r;
  }

  TRetorno Inutilizacao(const xmlNode* m, int rejeicao, const std::string& motivo,
                        std::string& detalhe) {
    const xmlNode* inf = FilhoSefazPeer(m, "infInut");
    const std::string cUF = EmSefazPeer(inf, {"cUF"});
    TRetorno r;
    std::string xMotivo = motivo, faixa, nProt;
    if (rejeicao) {
      r.cStat = rejeicao;
    } else if (InutilizacaoCStat != 0) {
      r.cStat = InutilizacaoCStat;
      xMotivo = InutilizacaoMotivo;
      InutilizacaoCStat = 0;
    } else {
      faixa = Preencher("faixaInut.xml", {{"ano", EmSefazPeer(inf, {"ano"})},
                                          {"CNPJ", EmSefazPeer(inf, {"CNPJ"})},
                                          {"mod", EmSefazPeer(inf, {"mod"})},
                                          {"serie", EmSefazPeer(inf, {"serie"})},
                                          {"nNFIni", EmSefazPeer(inf, {"nNFIni"})},
                                          {"nNFFin", EmSefazPeer(inf, {"nNFFin"})}});
      if (std::string erro = VerificarAssinatura(m, "infInut"); !erro.empty()) {
        detalhe += erro + "\n";
        r.cStat = 297, xMotivo = "Rejeição: Assinatura difere do calculado";
      } else {
        r.cStat = 102, xMotivo = "Inutilização de número homologado";
        nProt = NovoProtocolo(cUF);
      }
    }
    r.xml = Preencher("retInutNFe.xml",
                      {{"Id", nProt.empty() ? "" : " Id=\"ID" + nProt + "\""},
                       {"tpAmb", Ambiente(EmSefazPeer(inf, {"tpAmb"}))},
                       {"verAplic", kVerAplicSefazPeer},
                       {"cStat", std::to_string(r.cStat)},
                       {"xMotivo", EscaparSefazPeer(xMotivo)},
                       {"cUF", UF(cUF)},
                       {"faixa", faixa},
                       {"dhRecbto", AgoraSefazPeer().texto},
                       {"nProt", nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>"}});
    return r;
  }

  TRetorno Cadastro(const xmlNode* m, int rejeicao, const std::string& motivo) {
    const xmlNode* inf = FilhoSefazPeer(m, "infCons");
    std::string uf = EmSefazPeer(inf, {"UF"});
    auto codigo = CodigosUF().find(uf);
    if (codigo == CodigosUF().end()) uf = "SP", codigo = CodigosUF().find(uf);
    std::string tag = "CNPJ", documento = "11222333000181";
    for (const char* t : {"CNPJ", "CPF", "IE"})
      if (const xmlNode* d = FilhoSefazPeer(inf, t)) tag = t, documento = TextoSefazPeer(d);
    TRetorno r;
    std::string cadastro;
    if (rejeicao) {
      r.cStat = rejeicao;
    } else {
      r.cStat = 111;
      const bool porIE = tag == "IE";
      const std::string docCad = porIE ? "<CNPJ>11222333000181</CNPJ>"
                                       : "<" + tag + ">" + EscaparSefazPeer(documento) + "</" + tag + ">";
      cadastro = Preencher(
          "infCad.xml",
          {{"IE", porIE ? EscaparSefazPeer(documento) : "111111111119"}, {"documento", docCad}, {"UF", uf}});
    }
    r.xml =
        Preencher("retConsCad.xml",
                  {{"verAplic", kVerAplicSefazPeer},
                   {"cStat", std::to_string(r.cStat)},
                   {"xMotivo", EscaparSefazPeer(rejeicao ? motivo : "Consulta cadastro com uma ocorrência")},
                   {"UF", uf},
                   {"documento", "<" + tag + ">" + EscaparSefazPeer(documento) + "</" + tag + ">"},
                   {"dhCons", AgoraSefazPeer().texto},
                   {"cUF", std::to_string(codigo->second)},
                   {"cadastro", cadastro}});
    return r;
  }

  // The four documents of another company's note addressed to `destinatario`, built and
  // signed at the first query of that requester (or the ones a test set).
  const std::vector<TDocumento>& Documentos(const std::string& destinatario,
                                            const std::string& tpAmb) {
    auto& docs = Distribuicao[destinatario];
    if (!docs.empty() || DistribuicaoFixada.count(destinatario)) return docs;
    const TNotaDistribuida n = NotaDistribuida(destinatario, tpAmb);
    docs.push_back({1, "resNFe_v1.01.xsd", n.resNFe, n.chave});
    docs.push_back({2, "procNFe_v4.00.xsd", n.procNFe, n.chave});
    docs.push_back({3, "resEvento_v1.01.xsd", n.resEvento, n.chave});
    docs.push_back({4, "procEventoNFe_v1.00.xsd", n.procEvento, n.chave});
    return docs;
  }

  // A note of another company addressed to `destinatario`, signed, with its summary, its
  // authorised form, and a correction letter's summary and processed event.
  TNotaDistribuida NotaDistribuida(const std::string& destinatario, const std::string& tpAmb) {
    const THora emissao = AgoraSefazPeer(-3600), evento = AgoraSefazPeer(-1800), agora = AgoraSefazPeer();
    const std::string nNF = ZerosSefazPeer(++SeqNumeroDistribuicao, 9), cNF = "8765" + nNF.substr(5);
    const std::string k43 = "35" + emissao.aamm + "11222333000181" + "55" + "001" + nNF + "1" + cNF;
    const std::string chave = k43 + DigitoChave(k43);
    const std::string nfe = AssinarComoOutraEmpresa(
        Preencher("distribuicao-nfe.xml", {{"chNFe", chave},
                                           {"Id", "NFe" + chave},
                                           {"cNF", cNF},
                                           {"nNF", std::to_string(SeqNumeroDistribuicao)},
                                           {"dhEmi", emissao.texto},
                                           {"cDV", chave.substr(43)},
                                           {"tpAmb", tpAmb},
                                           {"tagDest", destinatario.size() == 11 ? "CPF" : "CNPJ"},
                                           {"dest", destinatario}}),
        "infNFe");
    TDocSefazPeer assinado = AnalisarSefazPeer(nfe);
    const std::string digVal = EmSefazPeer(xmlDocGetRootElement(assinado.get()),
                                  {"Signature", "SignedInfo", "Reference", "DigestValue"});
    const std::string nProt = NovoProtocolo("35");
    const std::string prot = Preencher("protNFe.xml", {{"nProt", nProt},
                                                       {"tpAmb", tpAmb},
                                                       {"verAplic", kVerAplicSefazPeer},
                                                       {"chNFe", chave},
                                                       {"dhRecbto", emissao.texto},
                                                       {"digVal", digVal},
                                                       {"cStat", "100"},
                                                       {"xMotivo", "Autorizado o uso da NF-e"}});
    const std::string idEvento = "ID110110" + chave + "01";
    const std::string ev =
        AssinarComoOutraEmpresa(Preencher("distribuicao-evento.xml", {{"IdEvento", idEvento},
                                                                      {"Id", idEvento},
                                                                      {"tpAmb", tpAmb},
                                                                      {"chNFe", chave},
                                                                      {"dhEvento", evento.texto}}),
                                "infEvento");
    const std::string nProtEvento = NovoProtocolo("35");
    const std::string retEvento =
        Preencher("retEvento.xml", {{"Id", " Id=\"ID" + nProtEvento + "\""},
                                    {"tpAmb", tpAmb},
                                    {"verAplic", kVerAplicSefazPeer},
                                    {"cOrgao", "35"},
                                    {"cStat", "135"},
                                    {"xMotivo", "Evento registrado e vinculado a NF-e"},
                                    {"chNFe", chave},
                                    {"tpEvento", "110110"},
                                    {"xEvento", "Carta de Correcao"},
                                    {"nSeqEvento", "1"},
                                    {"dhRegEvento", evento.texto},
                                    {"nProt", "<nProt>" + nProtEvento + "</nProt>"}});
    TNotaDistribuida n;
    n.chave = chave;
    n.resNFe = Preencher("distribuicao-resNFe.xml", {{"chNFe", chave},
                                                     {"dhEmi", emissao.texto},
                                                     {"digVal", digVal},
                                                     {"dhRecbto", emissao.texto},
                                                     {"nProt", nProt}});
    n.procNFe = Preencher("nfeProc.xml", {{"NFe", nfe}, {"protNFe", prot}});
    n.resEvento = Preencher("distribuicao-resEvento.xml", {{"chNFe", chave},
                                                           {"dhEvento", evento.texto},
                                                           {"dhRecbto", agora.texto},
                                                           {"nProt", nProtEvento}});
    n.procEvento = Preencher("procEventoNFe.xml", {{"evento", ev}, {"retEvento", retEvento}});
    return n;
  }

  TRetorno DistribuicaoDFe(const xmlNode* m, int rejeicao, const std::string& motivo) {
    const std::string tpAmb = Ambiente(EmSefazPeer(m, {"tpAmb"}));
    std::string destinatario = EmSefazPeer(m, {"CNPJ"});
    if (destinatario.empty()) destinatario = EmSefazPeer(m, {"CPF"});
    TRetorno r;
    std::string lote;
    uint64_t ult = 0, max = 0;
    std::string xMotivoForcado;
    if (rejeicao) {
      r.cStat = rejeicao;
    } else if (DistribuicaoCStat != 0) {
      r.cStat = DistribuicaoCStat;
      xMotivoForcado = DistribuicaoMotivo;
      DistribuicaoCStat = 0;
    } else {
      const std::vector<TDocumento>& docs = Documentos(destinatario, tpAmb);
      max = docs.empty() ? 0 : docs.back().nsu;
      const bool porUltNSU = FilhoSefazPeer(m, "distNSU") != nullptr;
      int entregues = 0;
      std::function<bool(const TDocumento&)> escolhe;
      if (const xmlNode* dist = FilhoSefazPeer(m, "distNSU")) {
        ult = std::stoull(EmSefazPeer(dist, {"ultNSU"}));  // 15 digits: the schema passed it
        escolhe = [ult](const TDocumento& d) { return d.nsu > ult; };
      } else if (const xmlNode* cons = FilhoSefazPeer(m, "consNSU")) {
        const uint64_t nsu = std::stoull(EmSefazPeer(cons, {"NSU"}));
        escolhe = [nsu](const TDocumento& d) { return d.nsu == nsu; };
      } else {
        const std::string chave = EmSefazPeer(m, {"consChNFe", "chNFe"});
        escolhe = [chave](const TDocumento& d) {
          return d.chave == chave && d.schema.rfind("procNFe", 0) == 0;
        };
      }
      for (const TDocumento& d : docs) {
        if (!escolhe(d)) continue;
        if (porUltNSU && TamanhoPagina > 0 && entregues == TamanhoPagina) break;
        ++entregues;
        lote += "<docZip NSU=\"" + ZerosSefazPeer(d.nsu, 15) + "\" schema=\"" + d.schema + "\">" +
                Base64SefazPeer(Gzip(d.xml)) + "</docZip>";
        ult = std::max(ult, d.nsu);
      }
      r.cStat = lote.empty() ? 137 : 138;
      if (lote.empty()) ult = std::max(ult, max);
      if (!lote.empty()) lote = "<loteDistDFeInt>" + lote + "</loteDistDFeInt>";
    }
    r.xml = Preencher("retDistDFeInt.xml",
                      {{"tpAmb", tpAmb},
                       {"verAplic", kVerAplicSefazPeer},
                       {"cStat", std::to_string(r.cStat)},
                       {"xMotivo", EscaparSefazPeer(rejeicao                  ? motivo
                                           : !xMotivoForcado.empty() ? xMotivoForcado
                                           : r.cStat == 138          ? "Documento(s) localizado(s)"
                                                                     : "Nenhum documento localizado")},
                       {"dhResp", AgoraSefazPeer().texto},
                       {"ultNSU", ZerosSefazPeer(ult, 15)},
                       {"maxNSU", ZerosSefazPeer(max, 15)},
                       {"lote", lote}});
    return r;
  }

  // ---- The exchange ----

  std::string SchemaDaMensagem(const TServicoSefazPeer& s, const xmlNode* m) const {
    const std::string pacote = Opcoes.NFePackage + "/";
    switch (s.tipo) {
      case TTipoServico::Status:
        return pacote + "consStatServ_v4.00.xsd";
      case TTipoServico::Lote:
        return pacote + "enviNFe_v4.00.xsd";
      case TTipoServico::Recibo:
        return pacote + "consReciNFe_v4.00.xsd";
      case TTipoServico::Protocolo:
        return pacote + "consSitNFe_v4.00.xsd";
      case TTipoServico::Inutilizacao:
        return pacote + "inutNFe_v4.00.xsd";
      case TTipoServico::Cadastro:
        return "conscad-2.00/consCad_v2.00.xsd";
      case TTipoServico::Distribuicao:
        return "distdfe-1.01/distDFeInt_v1.01.xsd";
      case TTipoServico::Evento:
        break;
    }
    const std::string tp = EmSefazPeer(FilhoSefazPeer(FilhoSefazPeer(m, "evento"), "infEvento"), {"tpEvento"});
    for (const TSchemaEvento& e : kSchemasEvento)
      if (tp == e.tpEvento) return e.arquivo;
    return kSchemaEventoGenerico;
  }

  static TPeerResponse Http(int status, const std::string& texto) {
    TPeerResponse r;
    r.Status = status;
    r.Headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    r.Body = texto;
    return r;
  }

  TPeerResponse Soap(int status, const std::string& corpo) const {
    TPeerResponse r;
    r.Status = status;
    r.Headers.emplace_back("Content-Type", "application/soap+xml; charset=utf-8");
    r.Body = Preencher("soap-envelope.xml", {{"corpo", corpo}});
    return r;
  }

  TPeerResponse Falha(const std::string& codigo, const std::string& motivo) const {
    return Soap(500,
                Preencher("soap-fault.xml", {{"codigo", codigo}, {"motivo", EscaparSefazPeer(motivo)}}));
  }

  TPeerResponse Atender(const TPeerRequest& pedido, TSefazRequest& registro) {
    // A request refused before its message was read: the reason goes into the record.
    auto recusar = [&registro](const std::string& motivo, TPeerResponse resposta) {
      registro.Detail = motivo;
      return resposta;
    };
    const TServicoSefazPeer* s = nullptr;
    for (const TServicoSefazPeer& k : kServicosSefazPeer)
      if (MinusculasSefazPeer(pedido.Path) == MinusculasSefazPeer(k.caminho)) s = &k;
    if (!s) return recusar("caminho desconhecido", Http(404, "Not Found"));
    registro.Service = s->wsdl;
    if (pedido.Method != "POST")
      return recusar("método " + pedido.Method, Http(405, "Method Not Allowed"));

    const std::string tipo = MinusculasSefazPeer(pedido.Header("Content-Type"));
    if (tipo.rfind("application/soap+xml", 0) != 0)
      return recusar("Content-Type " + tipo, Http(415, "Unsupported Media Type"));
    const std::string ns = std::string(kNsWsdlSefazPeer) + s->wsdl;
    // The action travels in the SOAP 1.2 media type or in a SOAPAction header.
    std::string acao;
    if (size_t a = tipo.find("action="); a != std::string::npos) {
      acao = pedido.Header("Content-Type").substr(a + 7);
      acao = acao.substr(0, acao.find(';'));
    } else {
      acao = pedido.Header("SOAPAction");
    }
    acao = ApararSefazPeer(acao);
    if (acao.size() >= 2 && acao.front() == '"' && acao.back() == '"')
      acao = acao.substr(1, acao.size() - 2);
    const std::string esperada = MinusculasSefazPeer(ns + "/" + s->operacao);
    if (!acao.empty() && MinusculasSefazPeer(acao) != esperada &&
        !(s->tipo == TTipoServico::Lote && MinusculasSefazPeer(acao) == esperada + "zip"))
      return recusar("ação " + acao, Falha("Sender", "Ação SOAP não reconhecida: " + acao));

    TDocSefazPeer envelope = AnalisarSefazPeer(pedido.Body);
    const xmlNode* raiz = envelope ? xmlDocGetRootElement(envelope.get()) : nullptr;
    if (!raiz) return recusar("envelope ilegível", Falha("Sender", "Envelope SOAP mal formado"));
    if (!NomeSefazPeer(raiz, "Envelope") || NamespaceSefazPeer(raiz) != kNsSoap12SefazPeer)
      return recusar(
          "envelope " + NamespaceSefazPeer(raiz),
          Falha("VersionMismatch", "Esperado envelope SOAP 1.2 (" + std::string(kNsSoap12SefazPeer) + ")"));
    const xmlNode* body = FilhoSefazPeer(raiz, "Body");
    const xmlNode* dados = PrimeiroElementoSefazPeer(body);
    if (s->tipo == TTipoServico::Distribuicao && NomeSefazPeer(dados, "nfeDistDFeInteresse") &&
        NamespaceSefazPeer(dados) == ns)
      dados = FilhoSefazPeer(dados, "nfeDadosMsg");
    else if (NamespaceSefazPeer(dados) != ns)
      dados = nullptr;
    const bool zipado = NomeSefazPeer(dados, "nfeDadosMsgZip") && s->tipo == TTipoServico::Lote;
    if (!dados || !(zipado || NomeSefazPeer(dados, "nfeDadosMsg")))
      return recusar("corpo sem nfeDadosMsg de " + ns,
                     Falha("Sender", "Corpo SOAP sem o elemento nfeDadosMsg de " + ns));

    TDocSefazPeer descompactado;
    const xmlNode* m = nullptr;
    if (zipado) {
      std::string gz, xml;
      if (!DeBase64SefazPeer(TextoSefazPeer(dados), gz) || !GunzipSefazPeer(gz, xml) || !(descompactado = AnalisarSefazPeer(xml)))
        return recusar("nfeDadosMsgZip não é gzip + Base64 de um XML",
                       Falha("Sender", "Falha na descompactação da área de dados"));
      m = xmlDocGetRootElement(descompactado.get());
    } else {
      m = PrimeiroElementoSefazPeer(dados);
      if (!m) return recusar("nfeDadosMsg vazio", Falha("Sender", "Área de dados vazia"));
    }
    registro.Message = SemDeclaracaoSefazPeer(IsoladoSefazPeer(m));

    std::string detalhe = ValidarSchema(SchemaDaMensagem(*s, m), IsoladoSefazPeer(m));
    const int rejeicao = detalhe.empty() ? 0 : kFalhaSchema;
    const std::string motivo = s->tipo == TTipoServico::Lote
                                   ? "Rejeição: Falha no Schema XML do lote de NFe"
                                   : "Rejeição: Falha no Schema XML";
    if (!detalhe.empty()) detalhe += "\n";
    TRetorno r;
    switch (s->tipo) {
      case TTipoServico::Status:
        r = Status(m, rejeicao, motivo);
        break;
      case TTipoServico::Lote:
        r = Lote(m, rejeicao, motivo, detalhe);
        break;
      case TTipoServico::Recibo:
        r = Recibo(m, rejeicao, motivo);
        break;
      case TTipoServico::Protocolo:
        r = Protocolo(m, rejeicao, motivo);
        break;
      case TTipoServico::Inutilizacao:
        r = Inutilizacao(m, rejeicao, motivo, detalhe);
        break;
      case TTipoServico::Evento:
        r = Evento(m, rejeicao, motivo, detalhe);
        break;
      case TTipoServico::Cadastro:
        r = Cadastro(m, rejeicao, motivo);
        break;
      case TTipoServico::Distribuicao:
        r = DistribuicaoDFe(m, rejeicao, motivo);
        break;
    }
    registro.CStat = r.cStat;
    registro.Detail = ApararSefazPeer(detalhe);
    const std::string corpo =
        s->tipo == TTipoServico::Distribuicao
            ? "<nfeDistDFeInteresseResponse xmlns=\"" + ns + "\"><nfeDistDFeInteresseResult>" +
                  r.xml + "</nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse>"
            : "<nfeResultMsg xmlns=\"" + ns + "\">" + r.xml + "</nfeResultMsg>";
    TPeerResponse resposta = Soap(200, corpo);
    if (s->tipo == TTipoServico::Lote && AtrasoProximoLote > 0 && rejeicao == 0) {
      resposta.DelayMs = AtrasoProximoLote;
      AtrasoProximoLote = 0;
      registro.Detail = "resposta retida por " + std::to_string(resposta.DelayMs) + " ms";
    }
    if (s->tipo == TTipoServico::Protocolo && rejeicao == 0) {
      if (AoConsultar) AoConsultar(EmSefazPeer(m, {"chNFe"}));
      if (AtrasoProximaConsulta > 0) {
        resposta.DelayMs = AtrasoProximaConsulta;
        AtrasoProximaConsulta = 0;
        registro.Detail = "resposta retida por " + std::to_string(resposta.DelayMs) + " ms";
      }
    }
    const bool derrubar = rejeicao == 0 && ((s->tipo == TTipoServico::Lote && DerrubarProximoLote) ||
                                            (s->tipo == TTipoServico::Evento && DerrubarProximoEvento) ||
                                            (s->tipo == TTipoServico::Protocolo && DerrubarProximaConsulta));
    if (derrubar) {
      if (s->tipo == TTipoServico::Lote) DerrubarProximoLote = false;
      if (s->tipo == TTipoServico::Evento) DerrubarProximoEvento = false;
      if (s->tipo == TTipoServico::Protocolo) DerrubarProximaConsulta = false;
      // Headers announce the whole reply; half of it goes out before the connection closes.
      resposta.ContentLength = int64_t(resposta.Body.size());
      resposta.Body.resize(resposta.Body.size() / 2);
      registro.Detail = "conexão derrubada no meio da resposta";
    }
    return resposta;
  }

  TPeerResponse Tratar(const TPeerRequest& pedido) {
    std::lock_guard lock(Mutex);
    TSefazRequest registro;
    registro.Body = pedido.Body;
    TPeerResponse resposta;
    try {
      resposta = Atender(pedido, registro);
    } catch (const std::exception& e) {
      // A fault of the peer itself (a schema or tool missing): say so instead of guessing.
      registro.Detail = e.what();
      resposta = Falha("Receiver", std::string("Falha interna do servidor local: ") + e.what());
    }
    registro.Reply = resposta.Body;
    Registros.push_back(std::move(registro));
    return resposta;
  }
};

TSefazPeer::TSefazPeer(TSefazPeerOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.Opcoes = std::move(options);
  TSefazPeerOptions& o = m.Opcoes;
  if (o.CertFile.empty()) o.CertFile = PkiFile("server.pem");
  if (o.KeyFile.empty()) o.KeyFile = PkiFile("server.key");
  if (o.CaFile.empty()) o.CaFile = PkiFile("ca.pem");
  if (o.OtherCompanyKeyFile.empty()) o.OtherCompanyKeyFile = PkiFile("other-client.key");
  if (o.OtherCompanyCertFile.empty()) o.OtherCompanyCertFile = PkiFile("other-client.pem");
  if (o.SchemasDir.empty()) {
    const char* env = std::getenv("QUORVANTIX_SCHEMAS");
    o.SchemasDir =
        env && *env ? env : (fs::path(QV_SOURCE_DIR).parent_path() / "shared" / "schemas").string();
  }
  if (!fs::is_directory(fs::path(o.SchemasDir) / "nfe" / o.NFePackage))
    throw std::runtime_error("TSefazPeer: schemas not found in " + o.SchemasDir + "/nfe/" +
                             o.NFePackage);
  if (o.WorkDir.empty()) {
    std::string modelo = (fs::temp_directory_path() / "qv-sefaz-XXXXXX").string();
    if (!mkdtemp(modelo.data())) throw std::runtime_error("TSefazPeer: mkdtemp failed");
    o.WorkDir = modelo;
    m.PastaTemporaria = true;
  } else {
    fs::create_directories(o.WorkDir);
  }
  m.PastaFixtures = std::string(QV_SOURCE_DIR) + "/tests/fixtures/nfe/sefaz/";
  for (const char* nome : kModelosSefazPeer) m.Modelos[nome] = LerArquivoSefazPeer(m.PastaFixtures + nome);
  xmlInitParser();

  TPeerOptions tls;
  tls.Tls = TPeerTls::RequireClientCert;
  tls.CertFile = o.CertFile;
  tls.KeyFile = o.KeyFile;
  tls.ClientCaFile = o.CaFile;
  m.Servidor = std::make_unique<TTlsPeer>([&m](const TPeerRequest& r) { return m.Tratar(r); }, tls);
  m.Servidor->Start();
}

TSefazPeer::~TSefazPeer() {
  impl_->Servidor->Stop();
  if (impl_->PastaTemporaria) {
    std::error_code ec;
    fs::remove_all(impl_->Opcoes.WorkDir, ec);
  }
}

int TSefazPeer::Port() const { return impl_->Servidor->Port(); }

std::string TSefazPeer::Url(const std::string& path) const { return impl_->Servidor->Url(path); }

std::string TSefazPeer::ServicosIni() const {
  std::string ini;
  ini += "[WSDL_V4]\n";
  for (const TServicoSefazPeer& s : kServicosSefazPeer)
    ini += std::string(s.chaveIni) + "=" + kNsWsdlSefazPeer + s.wsdl + "\n";
  ini += "\n[SOAP_V4]\n";
  for (const TServicoSefazPeer& s : kServicosSefazPeer)
    ini += std::string(s.chaveIni) + "=" + kNsWsdlSefazPeer + s.wsdl + "/" + s.operacao + "\n";
  const char* kAutoridades[] = {"SVAN", "SVC-AN", "SVC-RS", "AN"};
  for (const char* modelo : {"NFe", "NFCe"}) {
    for (const char* amb : {"P", "H"}) {
      const std::string svrs = std::string(modelo) + "_SVRS_" + amb;
      const std::string paginas = std::string(modelo) == "NFe"
                                      ? "URL-QRCode=" + Url("/nfe/qrcode") +
                                            "\nURL-ConsultaNFe=" + Url("/nfe/consulta") + "\n"
                                      : "URL-QRCode=" + Url("/nfce/qrcode") +
                                            "\nURL-ConsultaNFCe=" + Url("/nfce/consulta") + "\n";
      ini += "\n[" + svrs + "]\nWSDL=WSDL_V4\nSoapAction=SOAP_V4\n";
      for (const TServicoSefazPeer& s : kServicosSefazPeer)
        ini += std::string(s.chaveIni) + "=" + Url(s.caminho) + "\n";
      ini += paginas;
      std::vector<std::string> secoes(std::begin(kAutoridades), std::end(kAutoridades));
      for (const auto& [uf, codigo] : CodigosUF()) secoes.push_back(uf);
      for (const std::string& uf : secoes)
        ini +=
            "\n[" + std::string(modelo) + "_" + uf + "_" + amb + "]\nUsar=" + svrs + "\n" + paginas;
    }
  }
  return ini;
}

void TSefazPeer::SetReceiptQueriesInProcessing(int n) {
  std::lock_guard lock(impl_->Mutex);
  impl_->EmProcessamento = n < 0 ? 0 : n;
}

void TSefazPeer::RejectNextNote(int cStat, const std::string& xMotivo) {
  std::lock_guard lock(impl_->Mutex);
  impl_->RejeitarProxima = true;
  impl_->RejeicaoCStat = cStat;
  impl_->RejeicaoMotivo = xMotivo;
}

void TSefazPeer::DropNextLotReply() {
  std::lock_guard lock(impl_->Mutex);
  impl_->DerrubarProximoLote = true;
}

void TSefazPeer::DelayNextLotReply(int ms) {
  std::lock_guard lock(impl_->Mutex);
  impl_->AtrasoProximoLote = ms < 0 ? 0 : ms;
}

void TSefazPeer::DenyNextNote(int cStat, const std::string& xMotivo) {
  std::lock_guard lock(impl_->Mutex);
  impl_->DenegarCStat = cStat;
  impl_->DenegarMotivo = xMotivo;
}

void TSefazPeer::AnswerNextQuery(int cStat, const std::string& xMotivo) {
  std::lock_guard lock(impl_->Mutex);
  impl_->ConsultaCStat = cStat;
  impl_->ConsultaMotivo = xMotivo;
}

void TSefazPeer::AnswerNextVoiding(int cStat, const std::string& xMotivo) {
  std::lock_guard lock(impl_->Mutex);
  impl_->InutilizacaoCStat = cStat;
  impl_->InutilizacaoMotivo = xMotivo;
}

std::vector<std::string> TSefazPeer::SetDistribution(const std::string& requester,
                                                     const std::vector<TDistributionDoc>& docs) {
  std::lock_guard lock(impl_->Mutex);
  // One note per number, addressed to the recipient of the first document that names it.
  std::map<int, TNotaDistribuida> notas;
  std::vector<std::string> chaves;
  std::vector<TDocumento> lista;
  for (const TDistributionDoc& d : docs) {
    if (d.Note < 0) throw std::invalid_argument("TSefazPeer::SetDistribution: note number");
    auto [it, nova] = notas.try_emplace(d.Note);
    if (nova) it->second = impl_->NotaDistribuida(d.Recipient.empty() ? requester : d.Recipient, "2");
    const TNotaDistribuida& n = it->second;
    if (static_cast<int>(chaves.size()) <= d.Note) chaves.resize(d.Note + 1);
    chaves[d.Note] = n.chave;
    if (d.Kind == "resNFe") {
      lista.push_back({d.NSU, "resNFe_v1.01.xsd", n.resNFe, n.chave});
    } else if (d.Kind == "procNFe") {
      lista.push_back({d.NSU, "procNFe_v4.00.xsd", n.procNFe, n.chave});
    } else if (d.Kind == "resEvento") {
      lista.push_back({d.NSU, "resEvento_v1.01.xsd", n.resEvento, n.chave});
    } else if (d.Kind == "procEventoNFe") {
      lista.push_back({d.NSU, "procEventoNFe_v1.00.xsd", n.procEvento, n.chave});
    } else {
      throw std::invalid_argument("TSefazPeer::SetDistribution: kind " + d.Kind);
    }
  }
  std::stable_sort(lista.begin(), lista.end(),
                   [](const TDocumento& a, const TDocumento& b) { return a.nsu < b.nsu; });
  impl_->Distribuicao[requester] = std::move(lista);
  impl_->DistribuicaoFixada.insert(requester);
  return chaves;
}

void TSefazPeer::SetDistributionPageSize(int n) {
  std::lock_guard lock(impl_->Mutex);
  impl_->TamanhoPagina = n;
}

void TSefazPeer::AnswerNextDistribution(int cStat, const std::string& xMotivo) {
  std::lock_guard lock(impl_->Mutex);
  impl_->DistribuicaoCStat = cStat;
  impl_->DistribuicaoMotivo = xMotivo;
}

void TSefazPeer::AnswerNextEvents(std::vector<std::pair<int, std::string>> answers) {
  std::lock_guard lock(impl_->Mutex);
  impl_->RespostasEventos = std::move(answers);
}

void TSefazPeer::SetLateCancellation(bool late) {
  std::lock_guard lock(impl_->Mutex);
  impl_->ForaDoPrazo = late;
}

void TSefazPeer::DropNextEventReply() {
  std::lock_guard lock(impl_->Mutex);
  impl_->DerrubarProximoEvento = true;
}

void TSefazPeer::SetOnEventRegistered(
    std::function<void(const std::string&, const std::string&, int)> hook) {
  std::lock_guard lock(impl_->Mutex);
  impl_->AoRegistrarEvento = std::move(hook);
}

void TSefazPeer::DropNextQueryReply() {
  std::lock_guard lock(impl_->Mutex);
  impl_->DerrubarProximaConsulta = true;
}

void TSefazPeer::DelayNextQueryReply(int ms) {
  std::lock_guard lock(impl_->Mutex);
  impl_->AtrasoProximaConsulta = ms < 0 ? 0 : ms;
}

void TSefazPeer::SetOnQueried(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(impl_->Mutex);
  impl_->AoConsultar = std::move(hook);
}

std::vector<TSefazPeer::TRegisteredEvent> TSefazPeer::RegisteredEvents() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->EventosRegistradosLista;
}

void TSefazPeer::SetOnAuthorised(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(impl_->Mutex);
  impl_->AoAutorizar = std::move(hook);
}

std::vector<TSefazPeer::TAuthorisation> TSefazPeer::Authorised() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->Autorizadas;
}

std::vector<TSefazRequest> TSefazPeer::Requests() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->Registros;
}

std::vector<TSefazRequest> TSefazPeer::RequestsTo(const std::string& service) const {
  std::vector<TSefazRequest> r;
  for (TSefazRequest& x : Requests())
    if (x.Service == service) r.push_back(std::move(x));
  return r;
}

}  // namespace qvtest
