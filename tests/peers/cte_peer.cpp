#include "tests/peers/cte_peer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"

extern char** environ;

namespace qvtest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNsCTe = "http://www.portalfiscal.inf.br/cte";
constexpr const char* kNsWsdl = "http://www.portalfiscal.inf.br/cte/wsdl/";
constexpr const char* kVerAplicCtePeer = "QV-CTE-1.0";
constexpr const char* kPacote = "/cte/4.00-RTC_1.14/";
constexpr const char* kPacoteDist = "/cte/distdfe-1.00/";
// The taxpayer registry the CT-e services share with the NF-e ones: its schemas and the one
// taxpayer it knows (the test PKI's company).
constexpr const char* kNsNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kPacoteCadastro = "/nfe/conscad-2.00/";
constexpr const char* kCNPJCadastrado = "12345678000195";
constexpr const char* kIECadastrada = "111222333444";
// The gzip header the authorities take: deflate, no flags, time 0, extra flags 0, OS 255.
constexpr unsigned char kCabecalhoGzip[] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};

// ---- Texts ---------------------------------------------------------------------------------

std::string LerArquivoCtePeer(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void GravarArquivoCtePeer(const std::string& caminho, const std::string& bytes) {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f << bytes;
}

std::string ApararCtePeer(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The start of the first element of that local name (any prefix); npos when none. `fimAbertura`
// is past its start tag, `prefixo` the prefix with its colon.
size_t Inicio(const std::string& xml, const std::string& nome, size_t& fimAbertura, std::string& prefixo,
              size_t de = 0) {
  for (size_t p = xml.find('<', de); p != std::string::npos; p = xml.find('<', p + 1)) {
    size_t q = p + 1;
    while (q < xml.size() && (std::isalnum(static_cast<unsigned char>(xml[q])) || xml[q] == ':' ||
                              xml[q] == '_' || xml[q] == '-'))
      ++q;
    const std::string completo = xml.substr(p + 1, q - p - 1);
    const size_t doisPontos = completo.find(':');
    const std::string local = doisPontos == std::string::npos ? completo : completo.substr(doisPontos + 1);
    if (local != nome) continue;
    const size_t fim = xml.find('>', q);
    if (fim == std::string::npos) return std::string::npos;
    fimAbertura = fim + 1;
    prefixo = doisPontos == std::string::npos ? "" : completo.substr(0, doisPontos + 1);
    return p;
  }
  return std::string::npos;
}

std::string ConteudoCtePeer(const std::string& xml, const std::string& nome) {
  size_t fimAbertura = 0;
  std::string prefixo;
  const size_t p = Inicio(xml, nome, fimAbertura, prefixo);
  if (p == std::string::npos) return "";
  const size_t f = xml.find("</" + prefixo + nome + ">", fimAbertura);
  return f == std::string::npos ? "" : xml.substr(fimAbertura, f - fimAbertura);
}

std::string ElementoCtePeer(const std::string& xml, const std::string& nome) {
  size_t fimAbertura = 0;
  std::string prefixo;
  const size_t p = Inicio(xml, nome, fimAbertura, prefixo);
  if (p == std::string::npos) return "";
  const std::string fecha = "</" + prefixo + nome + ">";
  const size_t f = xml.find(fecha, fimAbertura);
  return f == std::string::npos ? "" : xml.substr(p, f + fecha.size() - p);
}

std::string AtributoCtePeer(const std::string& xml, const std::string& nome) {
  const std::string marca = " " + nome + "=\"";
  const size_t p = xml.find(marca);
  if (p == std::string::npos) return "";
  const size_t de = p + marca.size();
  return xml.substr(de, xml.find('"', de) - de);
}

std::string EscaparCtePeer(const std::string& s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string ZerosCtePeer(uint64_t n, int largura) {
  std::string s = std::to_string(n);
  return s.size() >= size_t(largura) ? s : std::string(size_t(largura) - s.size(), '0') + s;
}

std::string AgoraCtePeer() {
  const std::time_t t = std::time(nullptr) - 3 * 3600;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char b[40];
  std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
  return b;
}

std::string Base64CtePeer(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    r += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  if (i + 1 == bytes.size()) {
    const uint32_t v = uint8_t(bytes[i]) << 16;
    r += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    r += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return r;
}

bool DeBase64CtePeer(const std::string& texto, std::string& bytes) {
  bytes.clear();
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : texto) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=' || std::isspace(c)) continue;
    else return false;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += char((acc >> bits) & 0xFF);
    }
  }
  return true;
}

bool GunzipCtePeer(const std::string& bytes, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  char bloco[16384];
  int r = Z_OK;
  out.clear();
  while (r == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(bloco);
    z.avail_out = sizeof bloco;
    r = inflate(&z, Z_NO_FLUSH);
    out.append(bloco, sizeof bloco - z.avail_out);
    if (out.size() > (size_t(16) << 20)) r = Z_DATA_ERROR;
  }
  inflateEnd(&z);
  return r == Z_STREAM_END;
}

// Runs the program (found on PATH) with stdout and stderr into `saida`; its exit code.
int Executar(const std::vector<std::string>& args, const std::string& arquivoSaida, std::string& saida) {
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 1, arquivoSaida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&acoes, 1, 2);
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
  if (erro != 0) throw std::runtime_error("TCTePeer: cannot run " + args[0] + ": " + std::strerror(erro));
  int estado = 0;
  while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  saida = ApararCtePeer(LerArquivoCtePeer(arquivoSaida));
  std::error_code ec;
  fs::remove(arquivoSaida, ec);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// ---- Services ------------------------------------------------------------------------------

struct TServicoCtePeer {
  const char* chave;     // key of the services INI
  const char* caminho;   // path at this peer
  const char* resultado; // element of the SOAP answer
  const char* wsdl = kNsWsdl;  // namespace of that element, before the path
};

const TServicoCtePeer kServicosCtePeer[] = {
    {"CTeStatusServico_4.00", "CTeStatusServicoV4", "cteStatusServicoCTResult"},
    {"CTeRecepcaoSinc_4.00", "CTeRecepcaoSincV4", "cteRecepcaoResult"},
    {"CTeRecepcaoOS_4.00", "CTeRecepcaoOSV4", "cteRecepcaoOSResult"},
    {"CTeRecepcaoGTVe_4.00", "CTeRecepcaoGTVeV4", "CTeRecepcaoGTVeResult"},
    {"CTeRecepcaoSimp_4.00", "CTeRecepcaoSimpV4", "cteRecepcaoSimpResult"},
    {"CTeConsultaProtocolo_4.00", "CTeConsultaV4", "cteConsultaCTResult"},
    {"RecepcaoEvento_4.00", "CTeRecepcaoEventoV4", "cteRecepcaoEventoResult"},
    {"RecepcaoEventoAN_4.00", "CTeRecepcaoEventoV4", "cteRecepcaoEventoResult"},
    {"CTeStatusServico_3.00", "CteStatusServico", "cteStatusServicoCTResult"},
    {"CTeRecepcao_3.00", "CteRecepcao", "cteRecepcaoLoteResult"},
    {"CTeRetRecepcao_3.00", "CteRetRecepcao", "cteRetRecepcaoResult"},
    {"CTeConsultaProtocolo_3.00", "CteConsulta", "cteConsultaCTResult"},
    {"CTeInutilizacao_3.00", "CteInutilizacao", "cteInutilizacaoCTResult"},
    {"RecepcaoEvento_3.00", "CteRecepcaoEvento", "cteRecepcaoEventoResult"},
    {"CTeConsultaCadastro_3.00", "CadConsultaCadastro4", "nfeResultMsg", "http://www.portalfiscal.inf.br/nfe/wsdl/"},
};

const TServicoCtePeer kDistribuicao = {"CTeDistribuicaoDFe_1.00", "CTeDistribuicaoDFe", "cteDistDFeInteresseResult"};

struct TAutorizado {
  std::string documento;  // the signed document element
  std::string protocolo;  // its protCTe
  std::string nProt, digVal, tpAmb, dhRecbto;
  std::vector<std::string> eventos;  // procEventoCTe elements
  std::set<std::string> idsEventos;  // type + sequence of each event registered
  bool cancelado = false;
};

struct TLote30 {
  std::vector<std::pair<std::string, std::string>> documentos;  // key, digest
  std::string tpAmb;
};

}  // namespace

struct TCTePeer::Impl {
  TCTePeerOptions Opcoes;
  bool PastaTemporaria = false;
  std::unique_ptr<TTlsPeer> Servidor;
  mutable std::mutex Mutex;
  std::vector<TCTeRequest> Registros;
  std::map<std::string, TAutorizado> Autorizados;
  std::vector<std::string> OrdemAutorizados;
  std::map<std::string, TLote30> Lotes;
  std::map<std::string, int> EmProcessamento;
  int RejeitarCStat = 0;
  std::string RejeitarMotivo;
  int Consultas105 = 0;
  std::set<std::string> Derrubar;        // services whose next reply is cut
  std::map<std::string, int> Atrasar;    // services whose next reply waits, in ms
  std::function<void(const std::string&)> AoAutorizar, AoConsultar;
  std::function<void(const std::string&, const std::string&)> AoRegistrarEvento;
  std::vector<TCTePeer::TAuthorisation> ListaAutorizados;
  std::vector<TCTePeer::TEventRecord> ListaEventos;
  uint64_t Sequencia = 0;
  std::atomic<uint64_t> SeqArquivo{0};
  std::string Fixtures;

  std::string Arquivo(const std::string& sufixo) {
    return Opcoes.WorkDir + "/" + std::to_string(++SeqArquivo) + "-" + sufixo;
  }

  std::string ValidarSchema(const std::string& xsd, const std::string& xml) {
    if (!fs::exists(xsd)) throw std::runtime_error("TCTePeer: schema not found: " + xsd);
    const std::string arquivo = Arquivo("mensagem.xml");
    GravarArquivoCtePeer(arquivo, xml);
    std::string saida;
    const int rc = Executar({"xmllint", "--noout", "--nonet", "--schema", xsd, arquivo}, arquivo + ".out", saida);
    std::error_code ec;
    fs::remove(arquivo, ec);
    return rc == 0 ? "" : (saida.empty() ? "xmllint failed" : saida);
  }

  std::string VerificarAssinatura(const std::string& xml, const char* elementoId) {
    if (xml.find("Signature") == std::string::npos) return "elemento sem assinatura";
    const std::string arquivo = Arquivo("assinado.xml");
    GravarArquivoCtePeer(arquivo, xml);
    std::string saida;
    const int rc = Executar({"xmlsec1", "--verify", "--trusted-pem", PkiFile("ca.pem"),
                             std::string("--id-attr:Id"), elementoId, arquivo},
                            arquivo + ".out", saida);
    std::error_code ec;
    fs::remove(arquivo, ec);
    return rc == 0 ? "" : (saida.empty() ? "xmlsec1 failed" : saida);
  }

  std::string Fixture(const std::string& nome, const std::map<std::string, std::string>& campos) const {
    std::string t = LerArquivoCtePeer(Fixtures + nome);
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    for (const auto& [k, v] : campos) {
      const std::string marca = "{{" + k + "}}";
      for (size_t p = t.find(marca); p != std::string::npos; p = t.find(marca, p + v.size()))
        t.replace(p, marca.size(), v);
    }
    return t;
  }

  std::string NovoProtocolo(const std::string& cUF) { return "1" + cUF + "26" + ZerosCtePeer(++Sequencia, 10); }

  std::string Protocolo(const std::string& tpAmb, const std::string& chave, const std::string& digVal,
                        const std::string& nProt, int cStat, const std::string& xMotivo) {
    std::string p = std::string("<protCTe versao=\"4.00\"><infProt") + (nProt.empty() ? "" : " Id=\"CTe" + nProt + "\"") +
                    "><tpAmb>" + tpAmb + "</tpAmb><verAplic>" + kVerAplicCtePeer + "</verAplic><chCTe>" + chave +
                    "</chCTe><dhRecbto>" + AgoraCtePeer() + "</dhRecbto>";
    if (!nProt.empty()) p += "<nProt>" + nProt + "</nProt>";
    if (!digVal.empty()) p += "<digVal>" + digVal + "</digVal>";
    return p + "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + EscaparCtePeer(xMotivo) +
           "</xMotivo></infProt></protCTe>";
  }

  // ---- Layout 4.00 ----

  int Status(const std::string& m, std::string& resposta, std::string& detalhe) {
    if ((detalhe = ValidarSchema(Opcoes.SchemasDir + kPacote + "consStatServCTe_v4.00.xsd", m)) != "") return 215;
    const std::string tpAmb = ConteudoCtePeer(m, "tpAmb");
    resposta = std::string("<retConsStatServCTe versao=\"4.00\" xmlns=\"") + kNsCTe + "\"><tpAmb>" + tpAmb +
               "</tpAmb><verAplic>" + kVerAplicCtePeer + "</verAplic><cStat>107</cStat><xMotivo>Serviço em Operação"
               "</xMotivo><cUF>" + ConteudoCtePeer(m, "cUF") + "</cUF><dhRecbto>" + AgoraCtePeer() +
               "</dhRecbto><tMed>1</tMed></retConsStatServCTe>";
    return 107;
  }

  // The registry: 111 with the one registration of the known taxpayer (by CNPJ or IE), 259
  // for any other.
  int Cadastro(const std::string& m, std::string& resposta, std::string& detalhe) {
    if ((detalhe = ValidarSchema(Opcoes.SchemasDir + kPacoteCadastro + "consCad_v2.00.xsd",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + m)) != "")
      return 215;
    const std::string inf = ElementoCtePeer(m, "infCons");
    const std::string uf = ConteudoCtePeer(inf, "UF");
    std::string pedido, campo;
    for (const char* c : {"IE", "CNPJ", "CPF"})
      if (!(pedido = ConteudoCtePeer(inf, c)).empty()) {
        campo = c;
        break;
      }
    const bool conhecido = (campo == "CNPJ" && pedido == kCNPJCadastrado) || (campo == "IE" && pedido == kIECadastrada);
    const int cStat = conhecido ? 111 : 259;
    const std::string cUF = uf == "SP" ? "35" : "43";
    resposta = std::string("<retConsCad versao=\"2.00\" xmlns=\"") + kNsNFe + "\"><infCons><verAplic>" + kVerAplicCtePeer +
               "</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
               (conhecido ? "Consulta cadastro com uma ocorrência"
                          : "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF") +
               "</xMotivo><UF>" + uf + "</UF><" + campo + ">" + pedido + "</" + campo + "><dhCons>" + AgoraCtePeer() +
               "</dhCons><cUF>" + cUF + "</cUF>";
    if (conhecido)
      resposta += std::string("<infCad><IE>") + kIECadastrada + "</IE><CNPJ>" + kCNPJCadastrado + "</CNPJ><UF>" + uf +
                  "</UF><cSit>1</cSit><indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe><xNome>EMPRESA DE TESTE "
                  "LTDA</xNome><xRegApur>NORMAL - REGIME PERIÓDICO DE APURAÇÃO</xRegApur><CNAE>4930202</CNAE>"
                  "<dIniAtiv>2010-03-01</dIniAtiv><ender><xLgr>RUA DOS TESTES</xLgr><nro>100</nro><xBairro>CENTRO"
                  "</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><CEP>01001000</CEP></ender></infCad>";
    resposta += "</infCons></retConsCad>";
    return cStat;
  }

  int Recepcao(const std::string& corpo, std::string& mensagem, std::string& resposta, std::string& detalhe) {
    std::string compactado;
    if (!DeBase64CtePeer(ApararCtePeer(corpo), compactado) || compactado.size() < 10 ||
        std::memcmp(compactado.data(), kCabecalhoGzip, 10) != 0 || !GunzipCtePeer(compactado, mensagem)) {
      detalhe = "cteDadosMsg não é Base64 de gzip";
      return 244;
    }
    struct TModelo {
      const char* raiz;
      const char* schema;
      const char* retorno;
    };
    static const TModelo kModelos[] = {{"CTeOS", "cteOS_v4.00.xsd", "retCTeOS"},
                                       {"GTVe", "GTVe_v4.00.xsd", "retGTVe"},
                                       {"CTeSimp", "cteSimp_v4.00.xsd", "retCTeSimp"},
                                       {"CTe", "cte_v4.00.xsd", "retCTe"}};
    const TModelo* modelo = nullptr;
    for (const TModelo& t : kModelos)
      if (mensagem.rfind(std::string("<") + t.raiz + " ", 0) == 0 || mensagem.rfind(std::string("<") + t.raiz + ">", 0) == 0) {
        modelo = &t;
        break;
      }
    if (modelo == nullptr) {
      detalhe = "documento desconhecido";
      return 215;
    }
    const std::string inf = ElementoCtePeer(mensagem, modelo->raiz == std::string("GTVe") ? "infCte" : "infCte");
    const std::string id = AtributoCtePeer(inf, "Id");
    const std::string chave = id.size() > 44 ? id.substr(id.size() - 44) : id;
    const std::string tpAmb = ConteudoCtePeer(inf, "tpAmb");
    const std::string cUF = chave.size() == 44 ? chave.substr(0, 2) : "35";
    const std::string digVal = ApararCtePeer(ConteudoCtePeer(mensagem, "DigestValue"));
    int cStat = 100;
    std::string motivo = "Autorizado o uso do CT-e";
    std::string nProt;
    if (std::string erro = ValidarSchema(Opcoes.SchemasDir + kPacote + modelo->schema,
                                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + mensagem);
        !erro.empty()) {
      detalhe = erro;
      cStat = 215;
      motivo = "Rejeição: Falha no schema XML";
    } else if (std::string falha = VerificarAssinatura(mensagem, "infCte"); !falha.empty()) {
      detalhe = falha;
      cStat = 297;
      motivo = "Rejeição: Assinatura difere do calculado";
    } else if (RejeitarCStat != 0) {
      cStat = RejeitarCStat;
      motivo = RejeitarMotivo;
      RejeitarCStat = 0;
    } else if (auto a = Autorizados.find(chave); a != Autorizados.end()) {
      // The authority names the CT-e it holds under the key.
      cStat = 204;
      motivo = "Rejeição: Duplicidade de CT-e [nProt:" + a->second.nProt + "][dhAut:" + a->second.dhRecbto + "]";
    } else {
      nProt = NovoProtocolo(cUF);
    }
    const std::string prot = Protocolo(tpAmb, chave, digVal, nProt, cStat, motivo);
    if (cStat == 100) {
      TAutorizado& a = Autorizados[chave];
      a.documento = mensagem;
      a.protocolo = prot;
      a.nProt = nProt;
      a.digVal = digVal;
      a.tpAmb = tpAmb;
      a.dhRecbto = ConteudoCtePeer(prot, "dhRecbto");
      OrdemAutorizados.push_back(chave);
      ListaAutorizados.push_back({chave, nProt, digVal, mensagem});
      if (AoAutorizar) AoAutorizar(chave);
    }
    resposta = std::string("<") + modelo->retorno + " versao=\"4.00\" xmlns=\"" + kNsCTe + "\"><tpAmb>" + tpAmb +
               "</tpAmb><cUF>" + cUF + "</cUF><verAplic>" + kVerAplicCtePeer + "</verAplic><cStat>" +
               std::to_string(cStat == 100 ? 100 : cStat) + "</cStat><xMotivo>" + EscaparCtePeer(motivo) + "</xMotivo>" +
               prot + "</" + modelo->retorno + ">";
    return cStat;
  }

  int Consulta(const std::string& m, std::string& resposta, std::string& detalhe, bool v4) {
    if (v4 && (detalhe = ValidarSchema(Opcoes.SchemasDir + kPacote + "consSitCTe_v4.00.xsd", m)) != "") return 215;
    const std::string chave = ConteudoCtePeer(m, "chCTe");
    const std::string tpAmb = ConteudoCtePeer(m, "tpAmb");
    const std::string versao = v4 ? "4.00" : "3.00";
    if (AoConsultar) AoConsultar(chave);
    auto it = Autorizados.find(chave);
    int cStat = 217;
    std::string corpo;
    if (it == Autorizados.end()) {
      corpo = "<cStat>217</cStat><xMotivo>Rejeição: CT-e não consta na base de dados da SEFAZ</xMotivo>";
    } else if (it->second.cancelado) {
      cStat = 101;
      corpo = "<cStat>101</cStat><xMotivo>Cancelamento de CT-e homologado</xMotivo>" + it->second.protocolo;
      for (const std::string& e : it->second.eventos) corpo += e;
    } else {
      cStat = 100;
      corpo = "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>" + it->second.protocolo;
      for (const std::string& e : it->second.eventos) corpo += e;
    }
    resposta = "<retConsSitCTe versao=\"" + versao + "\" xmlns=\"" + kNsCTe + "\"><tpAmb>" + tpAmb +
               "</tpAmb><verAplic>" + kVerAplicCtePeer + "</verAplic>" + corpo.substr(0, corpo.find("</xMotivo>") + 10) +
               "<cUF>" + (chave.size() >= 2 ? chave.substr(0, 2) : "35") + "</cUF>" +
               corpo.substr(corpo.find("</xMotivo>") + 10) + "</retConsSitCTe>";
    return cStat;
  }

  int Evento(const std::string& m, std::string& resposta, std::string& detalhe, bool v4) {
    const std::string versao = v4 ? "4.00" : "3.00";
    if (v4 && (detalhe = ValidarSchema(Opcoes.SchemasDir + kPacote + "eventoCTe_v4.00.xsd",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + m)) != "")
      return 215;
    if (std::string falha = VerificarAssinatura(m, "infEvento"); !falha.empty()) {
      detalhe = falha;
      return 297;
    }
    const std::string inf = ElementoCtePeer(m, "infEvento");
    const std::string chave = ConteudoCtePeer(inf, "chCTe");
    const std::string tpEvento = ConteudoCtePeer(inf, "tpEvento");
    const std::string nSeq = ConteudoCtePeer(inf, "nSeqEvento");
    int cStat = 135;
    std::string motivo = "Evento registrado e vinculado a CT-e";
    std::string nProt;
    auto it = Autorizados.find(chave);
    if (it == Autorizados.end()) {
      cStat = 217;
      motivo = "Rejeição: CT-e não consta na base de dados da SEFAZ";
    } else if (it->second.idsEventos.count(tpEvento + "/" + nSeq) != 0) {
      // The same type and sequence registered before: the authority holds that event.
      cStat = 631;
      motivo = "Rejeição: Duplicidade de evento";
    } else {
      nProt = NovoProtocolo(chave.substr(0, 2));
    }
    const std::string retInf = "<infEvento Id=\"ID" + (nProt.empty() ? std::string("999999999999999") : nProt) +
                               "\"><tpAmb>" + ConteudoCtePeer(inf, "tpAmb") + "</tpAmb><verAplic>" + kVerAplicCtePeer +
                               "</verAplic><cOrgao>" + ConteudoCtePeer(inf, "cOrgao") + "</cOrgao><cStat>" +
                               std::to_string(cStat) + "</cStat><xMotivo>" + EscaparCtePeer(motivo) + "</xMotivo>" +
                               (cStat == 135 ? "<chCTe>" + chave + "</chCTe><tpEvento>" + tpEvento +
                                                   "</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>" +
                                                   ConteudoCtePeer(inf, "nSeqEvento") + "</nSeqEvento><dhRegEvento>" +
                                                   AgoraCtePeer() + "</dhRegEvento><nProt>" + nProt + "</nProt>"
                                             : "") +
                               "</infEvento>";
    resposta = "<retEventoCTe versao=\"" + versao + "\" xmlns=\"" + kNsCTe + "\">" + retInf + "</retEventoCTe>";
    if (cStat == 135) {
      if (tpEvento == "110111") it->second.cancelado = true;
      it->second.idsEventos.insert(tpEvento + "/" + nSeq);
      it->second.eventos.push_back("<procEventoCTe versao=\"" + versao + "\" xmlns=\"" + kNsCTe + "\">" + m +
                                   "<retEventoCTe versao=\"" + versao + "\">" + retInf + "</retEventoCTe></procEventoCTe>");
      ListaEventos.push_back({chave, tpEvento, std::atoi(nSeq.c_str()), nProt, AtributoCtePeer(inf, "Id")});
      if (AoRegistrarEvento) AoRegistrarEvento(chave, tpEvento);
    }
    return cStat;
  }

  int Distribuicao(const std::string& m, std::string& resposta, std::string& detalhe) {
    if ((detalhe = ValidarSchema(Opcoes.SchemasDir + kPacoteDist + "distDFeInt_v1.00.xsd",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + m)) != "")
      return 215;
    const uint64_t ultimo = std::strtoull(ConteudoCtePeer(m, "ultNSU").c_str(), nullptr, 10);
    std::string lote;
    uint64_t nsu = 0;
    for (const std::string& chave : OrdemAutorizados) {
      const TAutorizado& a = Autorizados[chave];
      ++nsu;
      if (nsu <= ultimo) continue;
      const std::string proc = std::string("<cteProc versao=\"4.00\" xmlns=\"") + kNsCTe + "\">" + a.documento +
                               a.protocolo + "</cteProc>";
      lote += "<docZip NSU=\"" + ZerosCtePeer(nsu, 15) + "\" schema=\"procCTe_v4.00.xsd\">" + Base64CtePeer(Gzip(proc)) + "</docZip>";
      for (const std::string& e : a.eventos) {
        ++nsu;
        if (nsu <= ultimo) continue;
        lote += "<docZip NSU=\"" + ZerosCtePeer(nsu, 15) + "\" schema=\"procEventoCTe_v4.00.xsd\">" + Base64CtePeer(Gzip(e)) +
                "</docZip>";
      }
    }
    const int cStat = lote.empty() ? 137 : 138;
    resposta = std::string("<retDistDFeInt versao=\"1.00\" xmlns=\"") + kNsCTe + "\"><tpAmb>" + ConteudoCtePeer(m, "tpAmb") +
               "</tpAmb><verAplic>" + kVerAplicCtePeer + "</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
               (cStat == 138 ? "Documento(s) localizado(s)" : "Nenhum documento localizado") +
               "</xMotivo><dhResp>" + AgoraCtePeer() + "</dhResp><ultNSU>" + ZerosCtePeer(std::max(nsu, ultimo), 15) +
               "</ultNSU><maxNSU>" + ZerosCtePeer(nsu, 15) + "</maxNSU>" +
               (lote.empty() ? "" : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>") + "</retDistDFeInt>";
    return cStat;
  }

  // ---- Layout 3.00, from the recorded replies ----

  int Lote30(const std::string& m, std::string& resposta) {
    const std::string nRec = "35" + ZerosCtePeer(++Sequencia, 13);
    TLote30& lote = Lotes[nRec];
    for (size_t p = m.find("<CTe"); p != std::string::npos; p = m.find("<CTe", p + 1)) {
      const std::string resto = m.substr(p);
      const std::string inf = ElementoCtePeer(resto, "infCte");
      const std::string id = AtributoCtePeer(inf, "Id");
      lote.documentos.emplace_back(id.size() > 44 ? id.substr(id.size() - 44) : id,
                                   ApararCtePeer(ConteudoCtePeer(resto.substr(0, resto.find("</CTe>")), "DigestValue")));
      lote.tpAmb = ConteudoCtePeer(inf, "tpAmb");
    }
    EmProcessamento[nRec] = Consultas105;
    resposta = Fixture("retEnviCte-103.xml", {{"tpAmb", lote.tpAmb}, {"nRec", nRec}, {"dhRecbto", AgoraCtePeer()}});
    return 103;
  }

  int Recibo30(const std::string& m, std::string& resposta) {
    const std::string nRec = ConteudoCtePeer(m, "nRec");
    auto it = Lotes.find(nRec);
    if (it == Lotes.end()) {
      resposta = Fixture("retConsReciCTe-106.xml", {{"nRec", nRec}, {"tpAmb", ConteudoCtePeer(m, "tpAmb")}});
      return 106;
    }
    if (EmProcessamento[nRec]-- > 0) {
      resposta = Fixture("retConsReciCTe-105.xml", {{"nRec", nRec}, {"tpAmb", it->second.tpAmb}});
      return 105;
    }
    std::string protocolos;
    for (const auto& [chave, digVal] : it->second.documentos) {
      const std::string nProt = NovoProtocolo(chave.substr(0, 2));
      protocolos += Fixture("protCTe-100.xml", {{"tpAmb", it->second.tpAmb}, {"chCTe", chave}, {"dhRecbto", AgoraCtePeer()},
                                                {"nProt", nProt}, {"digVal", digVal}});
    }
    resposta = Fixture("retConsReciCTe-104.xml",
                       {{"nRec", nRec}, {"tpAmb", it->second.tpAmb}, {"protocolos", protocolos}});
    return 104;
  }

  int Inutilizacao30(const std::string& m, std::string& resposta, std::string& detalhe) {
    if (std::string falha = VerificarAssinatura(m, "infInut"); !falha.empty()) {
      detalhe = falha;
      return 297;
    }
    const std::string inf = ElementoCtePeer(m, "infInut");
    std::map<std::string, std::string> campos = {{"dhRecbto", AgoraCtePeer()}, {"nProt", NovoProtocolo(ConteudoCtePeer(inf, "cUF"))}};
    for (const char* c : {"tpAmb", "cUF", "ano", "CNPJ", "mod", "serie", "nCTIni", "nCTFin"}) campos[c] = ConteudoCtePeer(inf, c);
    campos["Id"] = "ID" + campos["nProt"];
    resposta = Fixture("retInutCTe-102.xml", campos);
    return 102;
  }

  TPeerResponse Soap(const TServicoCtePeer& s, const std::string& conteudo) const {
    TPeerResponse r;
    r.Headers.emplace_back("Content-Type", "application/soap+xml; charset=utf-8");
    r.Body = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") +
             "http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + s.resultado + " xmlns=\"" + s.wsdl +
             s.caminho + "\">" + conteudo + "</" + s.resultado + "></soap:Body></soap:Envelope>";
    return r;
  }

  TPeerResponse Atender(const TPeerRequest& pedido, TCTeRequest& registro) {
    const std::string servico = pedido.Path.substr(pedido.Path.rfind('/') + 1);
    registro.Service = servico;
    registro.Body = pedido.Body;
    const TServicoCtePeer* s = nullptr;
    for (const TServicoCtePeer& k : kServicosCtePeer)
      if (servico == k.caminho) s = &k;
    if (servico == kDistribuicao.caminho) s = &kDistribuicao;
    TPeerResponse nao;
    nao.Status = 404;
    nao.Body = "Not Found";
    if (s == nullptr) return nao;
    const std::string corpo = ConteudoCtePeer(pedido.Body, "Body");
    const bool v4 = servico.find("V4") != std::string::npos;
    const std::string dados = ConteudoCtePeer(corpo, "cteDadosMsg");
    std::string resposta;
    std::string& detalhe = registro.Detail;
    int cStat = 0;
    if (servico == "CTeRecepcaoSincV4" || servico == "CTeRecepcaoOSV4" || servico == "CTeRecepcaoGTVeV4" ||
        servico == "CTeRecepcaoSimpV4") {
      cStat = Recepcao(dados, registro.Message, resposta, detalhe);
    } else if (servico == "CadConsultaCadastro4") {
      registro.Message = ApararCtePeer(ConteudoCtePeer(corpo, "nfeDadosMsg"));
      cStat = Cadastro(registro.Message, resposta, detalhe);
    } else if (servico != kDistribuicao.caminho) {
      registro.Message = ApararCtePeer(dados);
      const std::string& m = registro.Message;
      if (servico == "CTeStatusServicoV4" || servico == "CteStatusServico")
        cStat = v4 ? Status(m, resposta, detalhe)
                   : (resposta = Fixture("retConsStatServCte-107.xml", {{"tpAmb", ConteudoCtePeer(m, "tpAmb")}, {"dhRecbto", AgoraCtePeer()}}), 107);
      else if (servico == "CTeConsultaV4" || servico == "CteConsulta")
        cStat = Consulta(m, resposta, detalhe, v4);
      else if (servico == "CTeRecepcaoEventoV4" || servico == "CteRecepcaoEvento")
        cStat = Evento(m, resposta, detalhe, v4);
      else if (servico == "CteRecepcao")
        cStat = Lote30(m, resposta);
      else if (servico == "CteRetRecepcao")
        cStat = Recibo30(m, resposta);
      else if (servico == "CteInutilizacao")
        cStat = Inutilizacao30(m, resposta, detalhe);
    }
    if (servico == kDistribuicao.caminho) {
      registro.Message = ElementoCtePeer(corpo, "distDFeInt");
      cStat = Distribuicao(registro.Message, resposta, detalhe);
    }
    registro.CStat = cStat;
    const bool recusadaAntes = resposta.empty();
    if (resposta.empty()) {
      // A message refused before it was read: the schema's or the packing's verdict.
      resposta = std::string("<retCTe versao=\"4.00\" xmlns=\"") + kNsCTe + "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>" +
                 kVerAplicCtePeer + "</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Rejeição: " +
                 EscaparCtePeer(detalhe.substr(0, 200)) + "</xMotivo></retCTe>";
    }
    TPeerResponse r = Soap(*s, resposta);
    // Faults of the link, after the request was processed and recorded as usual.
    if (!recusadaAntes && Derrubar.erase(servico) != 0) {
      r.ContentLength = int64_t(r.Body.size());
      r.Body.resize(r.Body.size() / 2);
    } else if (auto a = Atrasar.find(servico); !recusadaAntes && a != Atrasar.end()) {
      r.DelayMs = a->second;
      Atrasar.erase(a);
    }
    return r;
  }

  TPeerResponse Tratar(const TPeerRequest& pedido) {
    std::lock_guard<std::mutex> trava(Mutex);
    TCTeRequest registro;
    TPeerResponse r = Atender(pedido, registro);
    registro.Reply = r.Body;
    Registros.push_back(registro);
    return r;
  }
};

TCTePeer::TCTePeer(TCTePeerOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.Opcoes = std::move(options);
  TCTePeerOptions& o = m.Opcoes;
  if (o.SchemasDir.empty()) {
    const char* env = std::getenv("QUORVANTIX_SCHEMAS");
    o.SchemasDir = env && *env ? env : (fs::path(QV_SOURCE_DIR).parent_path() / "shared" / "schemas").string();
  }
  if (!fs::is_directory(o.SchemasDir + kPacote))
    throw std::runtime_error("TCTePeer: schemas not found in " + o.SchemasDir + kPacote);
  if (o.WorkDir.empty()) {
    std::string modelo = (fs::temp_directory_path() / "qv-cte-XXXXXX").string();
    if (!mkdtemp(modelo.data())) throw std::runtime_error("TCTePeer: mkdtemp failed");
    o.WorkDir = modelo;
    m.PastaTemporaria = true;
  } else {
    fs::create_directories(o.WorkDir);
  }
  m.Fixtures = std::string(QV_SOURCE_DIR) + "/tests/fixtures/cte/peer/";
  m.Servidor = std::make_unique<TTlsPeer>([&m](const TPeerRequest& r) { return m.Tratar(r); },
                                          TPeerTls::RequireClientCert);
  m.Servidor->Start();
}

TCTePeer::~TCTePeer() {
  impl_->Servidor->Stop();
  if (impl_->PastaTemporaria) {
    std::error_code ec;
    fs::remove_all(impl_->Opcoes.WorkDir, ec);
  }
}

std::string TCTePeer::Url(const std::string& path) const { return impl_->Servidor->Url(path); }

std::string TCTePeer::ServicosIni() const {
  static const char* kLugares[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA",
                                   "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR", "RJ", "RN",
                                   "RO", "RS", "RR", "SC", "SE", "SP", "TO", "SVRS", "SVC-RS", "SVC-SP"};
  std::string ini;
  for (const char* modelo : {"CTe", "CTeOS", "GTVe", "CTeSimp"})
    for (const char* lugar : kLugares)
      for (const char* amb : {"P", "H"}) {
        ini += std::string("[") + modelo + "_" + lugar + "_" + amb + "]\r\n";
        for (const TServicoCtePeer& s : kServicosCtePeer) ini += std::string(s.chave) + "=" + Url(std::string("/cte/") + s.caminho) + "\r\n";
        ini += "URL-QRCode=" + Url("/cte/qrcode") + "\r\nURL-ConsultaCTe=" + Url("/cte/consulta") + "\r\n\r\n";
      }
  for (const char* amb : {"P", "H"})
    ini += std::string("[CTe_AN_") + amb + "]\r\nCTeDistribuicaoDFe_1.00=" + Url("/cte/CTeDistribuicaoDFe") +
           "\r\n\r\n";
  return ini;
}

void TCTePeer::RejectNextDocument(int cStat, const std::string& xMotivo) {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  impl_->RejeitarCStat = cStat;
  impl_->RejeitarMotivo = xMotivo;
}

void TCTePeer::SetReceiptQueriesInProcessing(int n) {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  impl_->Consultas105 = n;
}

void TCTePeer::DropNextReply(const std::string& service) {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  impl_->Derrubar.insert(service);
}

void TCTePeer::DelayNextReply(const std::string& service, int ms) {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  impl_->Atrasar[service] = ms;
}

void TCTePeer::SetOnAuthorised(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  impl_->AoAutorizar = std::move(hook);
}

void TCTePeer::SetOnEventRegistered(std::function<void(const std::string&, const std::string&)> hook) {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  impl_->AoRegistrarEvento = std::move(hook);
}

void TCTePeer::SetOnQueried(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  impl_->AoConsultar = std::move(hook);
}

std::vector<TCTePeer::TAuthorisation> TCTePeer::Authorised() const {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  return impl_->ListaAutorizados;
}

std::vector<TCTePeer::TEventRecord> TCTePeer::Registered() const {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  return impl_->ListaEventos;
}

std::vector<TCTeRequest> TCTePeer::Requests() const {
  std::lock_guard<std::mutex> trava(impl_->Mutex);
  return impl_->Registros;
}

std::vector<TCTeRequest> TCTePeer::RequestsTo(const std::string& service) const {
  std::vector<TCTeRequest> r;
  for (const TCTeRequest& q : Requests())
    if (q.Service == service) r.push_back(q);
  return r;
}

}  // namespace qvtest
