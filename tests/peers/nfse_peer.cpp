#include "tests/peers/nfse_peer.h"

#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"

namespace qvtest {

namespace {

std::string Base64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string DeBase64(const std::string& texto) {
  std::string limpo;
  for (char c : texto)
    if (c != '\r' && c != '\n' && c != ' ') limpo += c;
  if (limpo.size() % 4 != 0) throw std::runtime_error("Base64 inválido");
  std::string out(limpo.size() / 4 * 3 + 1, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(limpo.data()),
                                static_cast<int>(limpo.size()));
  if (n < 0) throw std::runtime_error("Base64 inválido");
  size_t tamanho = static_cast<size_t>(n);
  for (size_t i = limpo.size(); i > 0 && limpo[i - 1] == '='; --i) --tamanho;
  out.resize(tamanho);
  return out;
}

std::string Gunzip(const std::string& bytes) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) throw std::runtime_error("zlib");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buf[16384];
  int r = Z_OK;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) break;
    out.append(buf, sizeof buf - z.avail_out);
  } while (r != Z_STREAM_END);
  inflateEnd(&z);
  if (r != Z_STREAM_END) throw std::runtime_error("gzip inválido");
  return out;
}

// The text of the first element of that local name (any prefix), "" when absent.
std::string Conteudo(const std::string& xml, const std::string& nome) {
  for (size_t p = xml.find(nome); p != std::string::npos; p = xml.find(nome, p + 1)) {
    if (p == 0 || (xml[p - 1] != '<' && xml[p - 1] != ':')) continue;
    const size_t lt = xml.rfind('<', p);
    if (lt == std::string::npos || xml[lt + 1] == '/') continue;
    const size_t fim = p + nome.size();
    if (fim >= xml.size() || (xml[fim] != '>' && xml[fim] != ' ')) continue;
    const size_t ini = xml.find('>', fim);
    if (ini == std::string::npos || xml[ini - 1] == '/') return "";
    // The element's own closing tag, with or without a prefix.
    for (size_t f = xml.find(nome + ">", ini); f != std::string::npos; f = xml.find(nome + ">", f + 1)) {
      const size_t abre = xml.rfind("</", f);
      if (abre != std::string::npos && (abre + 2 == f || xml.substr(abre + 2, f - abre - 2).find_first_of("<> ") == std::string::npos))
        return xml.substr(ini + 1, abre - ini - 1);
    }
    return "";
  }
  return "";
}

std::string Atributo(const std::string& xml, const std::string& elemento, const std::string& nome) {
  const size_t p = xml.find("<" + elemento);
  if (p == std::string::npos) return "";
  const size_t fim = xml.find('>', p);
  const size_t a = xml.find(nome + "=\"", p);
  if (a == std::string::npos || a > fim) return "";
  const size_t ini = a + nome.size() + 2;
  return xml.substr(ini, xml.find('"', ini) - ini);
}

// The string member of a one-level JSON object.
std::string MembroJson(const std::string& json, const std::string& nome) {
  const size_t p = json.find("\"" + nome + "\"");
  if (p == std::string::npos) return "";
  const size_t ini = json.find('"', json.find(':', p) + 1);
  return json.substr(ini + 1, json.find('"', ini + 1) - ini - 1);
}

std::string SemDeclaracao(std::string xml) {
  if (xml.rfind("<?xml", 0) == 0) xml.erase(0, xml.find("?>") + 2);
  return xml;
}

// The document signed as the national environment signs what it issues: an enveloped
// signature of the element whose Id is `id`, with the test PKI's server key, by xmlsec1. The
// signature goes before the closing tag `fechamento` of the root.
std::string AssinadoPeloAmbiente(const std::string& xml, const std::string& id,
                                 const std::string& elemento, const std::string& fechamento) {
  static std::atomic<int> seq{0};
  const std::filesystem::path pasta = std::filesystem::temp_directory_path() /
                                      ("qv-nfse-peer-" + std::to_string(::getpid()));
  std::filesystem::create_directories(pasta);
  const std::string base = (pasta / std::to_string(++seq)).string();
  const std::string modelo = base + ".xml", assinado = base + ".assinado.xml";
  const size_t fim = xml.rfind(fechamento);
  if (fim == std::string::npos) throw std::runtime_error("documento sem " + fechamento);
  {
    std::ofstream out(modelo, std::ios::binary);
    out << xml.substr(0, fim)
        << "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
           "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
           "<Reference URI=\"#" << id << "\"><Transforms>"
           "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
           "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
           "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue/>"
           "</Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data><X509Certificate/>"
           "</X509Data></KeyInfo></Signature>"
        << xml.substr(fim);
  }
  const std::string chave = PkiFile("server.key") + "," + PkiFile("server.pem");
  const std::string idAttr = "--id-attr:Id";
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::FILE* nulo = std::freopen("/dev/null", "w", stdout);
    nulo = std::freopen("/dev/null", "w", stderr);
    (void)nulo;
    // The root's own signature, not the one the document it carries came with.
    ::execlp("xmlsec1", "xmlsec1", "--sign", "--privkey-pem", chave.c_str(), idAttr.c_str(),
             elemento.c_str(), "--node-xpath", "/*/*[local-name()='Signature']", "--output",
             assinado.c_str(), modelo.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  std::ifstream in(assinado, std::ios::binary);
  std::string r{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(modelo);
  std::filesystem::remove(assinado);
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || r.empty())
    throw std::runtime_error("xmlsec1 --sign falhou para " + id);
  if (r.rfind("<?xml", 0) == 0) r.erase(0, r.find("?>") + 2);
  while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
  return r;
}

std::string Zeros(long long n, int largura) {
  char b[32];
  std::snprintf(b, sizeof b, "%0*lld", largura, n);
  return b;
}

std::string Agora() {
  const std::time_t t = std::time(nullptr) - 3 * 3600;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char b[40];
  std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
  return b;
}

std::string Escapar(const std::string& s) {
  std::string o;
  for (char c : s) {
    switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      default: o += c;
    }
  }
  return o;
}

std::string Desescapar(std::string s) {
  static const std::pair<const char*, const char*> kEntidades[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [de, para] : kEntidades)
    for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + 1))
      s.replace(p, std::string(de).size(), para);
  return s;
}

TPeerResponse Json(const std::string& corpo, int status = 200, int atraso = 0) {
  TPeerResponse r;
  r.Status = status;
  r.Headers = {{"Content-Type", "application/json"}};
  r.Body = corpo;
  r.DelayMs = atraso;
  return r;
}

}  // namespace

// --- National environment -------------------------------------------------------------------

// The answer whose connection closes halfway (the headers announce all of it).
void Perder(TPeerResponse& r) {
  r.ContentLength = static_cast<int64_t>(r.Body.size());
  r.Body.resize(r.Body.size() / 2);
}

// The answer of a link that drops before the request is read: headers announce a body that
// never comes.
TPeerResponse Caida() {
  TPeerResponse r;
  r.ContentLength = 64;
  return r;
}

// What a request did that a test's hook is told about, once the peer's lock is released.
struct TProcessado {
  std::string operacao, id;
};

// A request through the switches both peers share (m, cair, perder, gancho) and the peer's
// own Processar.
template <class TPeer>
TPeerResponse AtenderComFalhas(TPeer& p, const TPeerRequest& q) {
  TProcessado feito;
  TNFSeAoProcessar g;
  TPeerResponse r;
  {
    std::lock_guard<std::mutex> l(p.m);
    if (p.cair) {
      p.cair = false;
      return Caida();
    }
    r = p.Processar(q, feito);
    if (!feito.operacao.empty()) {
      g = p.gancho;
      if (p.perder) {
        p.perder = false;
        Perder(r);
      }
    }
  }
  if (g) g(feito.operacao, feito.id);
  return r;
}

struct TNFSeNacionalPeer::Impl {
  struct TNota {
    std::string chave, documento, dps;
    bool cancelada = false;
    int cancelamentos = 0;
  };
  mutable std::mutex m;
  std::map<std::string, TNota> porDps;       // DPS id -> note
  std::map<std::string, std::string> porChave;  // key -> DPS id
  std::vector<std::string> ordem;               // DPS ids in the order issued
  std::map<std::string, int> recebidas;
  std::vector<TNFSeRequisicao> requisicoes;
  std::string recusaCodigo, recusaTexto;
  int atraso = 0;
  int numero = 0;
  bool perder = false, cair = false;
  TNFSeAoProcessar gancho;
  std::unique_ptr<TTlsPeer> servidor;

  TPeerResponse Atender(const TPeerRequest& q) { return AtenderComFalhas(*this, q); }

  TPeerResponse Registrar(TNFSeRequisicao q, TPeerResponse r) {
    q.Resposta = r.Body;
    requisicoes.push_back(std::move(q));
    return r;
  }

  static std::string Erro(const std::string& codigo, const std::string& texto) {
    return "{\"erros\":[{\"Codigo\":\"" + codigo + "\",\"Descricao\":\"" + texto + "\"}]}";
  }

  std::string Emitida(const std::string& id, const std::string& dps) {
    ++numero;
    const std::string municipio = id.substr(3, 7), cnpj = id.substr(11, 14);
    const std::string chave = municipio + "22" + cnpj + Zeros(numero, 13) + "2512" +
                              Zeros(numero, 9) + "0";
    const std::string vServ = Conteudo(Conteudo(dps, "vServPrest"), "vServ");
    const std::string semAssinatura =
        "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS" +
        chave + "\"><xLocEmi>Sao Paulo</xLocEmi><xLocPrestacao>Sao Paulo</xLocPrestacao><nNFSe>" +
        std::to_string(numero) + "</nNFSe><cLocIncid>" + municipio +
        "</cLocIncid><xLocIncid>Sao Paulo</xLocIncid><xTribNac>Servico</xTribNac><verAplic>"
        "SefinNac</verAplic><ambGer>2</ambGer><tpEmis>1</tpEmis><procEmi>1</procEmi><cStat>100"
        "</cStat><dhProc>" + Agora() + "</dhProc><nDFSe>" + std::to_string(numero) +
        "</nDFSe><emit><CNPJ>" + cnpj + "</CNPJ><xNome>EMITENTE</xNome><enderNac><xLgr>"
        "PRACA DA SE</xLgr><nro>100</nro><xBairro>SE</xBairro><cMun>" + municipio +
        "</cMun><UF>SP</UF><CEP>01001000</CEP></enderNac></emit><valores><vLiq>" +
        (vServ.empty() ? std::string("0.00") : vServ) + "</vLiq></valores>" +
        SemDeclaracao(dps) + "</infNFSe></NFSe>";
    const std::string doc = AssinadoPeloAmbiente(semAssinatura, "NFS" + chave, "infNFSe", "</NFSe>");
    porDps[id] = TNota{chave, doc, dps, false, 0};
    porChave[chave] = id;
    ordem.push_back(id);
    return chave;
  }

  TPeerResponse Processar(const TPeerRequest& q, TProcessado& feito) {
    const size_t base = q.Path.find("/sefin");
    const std::string caminho = base == std::string::npos ? q.Path : q.Path.substr(base + 6);
    TNFSeRequisicao r;
    r.Caminho = q.Path;
    if (q.Method == "POST" && caminho == "/nfse") {
      r.Operacao = "nfse";
      r.Documento = Gunzip(DeBase64(MembroJson(q.Body, "dpsXmlGZipB64")));
      const std::string id = Atributo(r.Documento, "infDPS", "Id");
      ++recebidas[id];
      if (!recusaCodigo.empty()) {
        const std::string corpo = Erro(recusaCodigo, recusaTexto);
        recusaCodigo.clear();
        return Registrar(r, Json(corpo, 400));
      }
      if (porDps.count(id) != 0)
        return Registrar(r, Json(Erro("E0014", "DPS já utilizada para emissão de NFS-e."), 400));
      const std::string chave = Emitida(id, r.Documento);
      feito = {"nfse", id};
      const int espera = atraso;
      atraso = 0;
      return Registrar(r, Json("{\"tipoAmbiente\":2,\"dataHoraProcessamento\":\"" + Agora() +
                                   "\",\"idDps\":\"" + id + "\",\"chaveAcesso\":\"" + chave +
                                   "\",\"nfseXmlGZipB64\":\"" + Base64(Gzip(porDps[id].documento)) +
                                   "\"}",
                               201, espera));
    }
    if (q.Method == "GET" && caminho.rfind("/dps/", 0) == 0) {
      r.Operacao = "dps";
      const auto it = porDps.find(caminho.substr(5));
      if (it == porDps.end())
        return Registrar(r, Json(Erro("E404", "DPS não encontrada."), 404));
      return Registrar(r, Json("{\"dataHoraProcessamento\":\"" + Agora() + "\",\"idDps\":\"" +
                               it->first + "\",\"chaveAcesso\":\"" + it->second.chave + "\"}"));
    }
    if (caminho.rfind("/nfse/", 0) == 0) {
      const std::string resto = caminho.substr(6);
      const std::string chave = resto.substr(0, resto.find('/'));
      const auto id = porChave.find(chave);
      if (id == porChave.end())
        return Registrar(r, Json(Erro("E404", "NFS-e não encontrada."), 404));
      TNota& nota = porDps[id->second];
      const std::string evento =
          "<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infEvento "
          "Id=\"EVT" + chave + "101101001\"><verAplic>SefinNac</verAplic><ambGer>2</ambGer>"
          "<nSeqEvento>1</nSeqEvento><dhProc>" + Agora() + "</dhProc><nDFSe>1</nDFSe>"
          "<pedRegEvento versao=\"1.01\"><infPedReg Id=\"PRE" + chave + "101101\"><chNFSe>" +
          chave + "</chNFSe></infPedReg></pedRegEvento></infEvento></evento>";
      if (q.Method == "POST" && resto.find("/eventos") != std::string::npos) {
        r.Operacao = "evento";
        r.Documento = Gunzip(DeBase64(MembroJson(q.Body, "pedidoRegistroEventoXmlGZipB64")));
        ++nota.cancelamentos;
        if (nota.cancelada)
          return Registrar(r, Json(Erro("E0840", "Já existe evento de cancelamento para a NFS-e."),
                                   400));
        nota.cancelada = true;
        feito = {"evento", chave};
        return Registrar(r, Json("{\"dataHoraProcessamento\":\"" + Agora() +
                                     "\",\"eventoXmlGZipB64\":\"" + Base64(Gzip(evento)) + "\"}",
                                 201));
      }
      if (resto.find("/eventos") != std::string::npos) {
        r.Operacao = "consultaEvento";
        if (!nota.cancelada)
          return Registrar(r, Json(Erro("E404", "Evento não encontrado."), 404));
        return Registrar(r, Json("{\"dataHoraProcessamento\":\"" + Agora() +
                                 "\",\"eventos\":[{\"chaveAcesso\":\"" + chave +
                                 "\",\"tipoEvento\":\"101101\",\"arquivoXml\":\"" +
                                 Base64(Base64(Gzip(evento))) + "\"}]}"));
      }
      r.Operacao = "consulta";
      return Registrar(r, Json("{\"dataHoraProcessamento\":\"" + Agora() +
                               "\",\"chaveAcesso\":\"" + chave + "\",\"nfseXmlGZipB64\":\"" +
                               Base64(Gzip(nota.documento)) + "\"}"));
    }
    r.Operacao = "?";
    return Registrar(r, Json(Erro("E404", "Recurso não encontrado."), 404));
  }
};

TNFSeNacionalPeer::TNFSeNacionalPeer() : impl_(std::make_unique<Impl>()) {
  impl_->servidor = std::make_unique<TTlsPeer>(
      [this](const TPeerRequest& q) { return impl_->Atender(q); }, TPeerTls::RequireClientCert);
  impl_->servidor->Start();
}

TNFSeNacionalPeer::~TNFSeNacionalPeer() { impl_->servidor->Stop(); }

std::string TNFSeNacionalPeer::Url() const { return impl_->servidor->Url("/sefin"); }

std::string TNFSeNacionalPeer::ServicosIni(int municipio, const std::string& nome,
                                           const std::string& uf) const {
  const std::string u = Url();
  return "[" + std::to_string(municipio) + "]\r\nNome=" + nome + "\r\nUF=" + uf +
         "\r\nProvedor=PadraoNacional\r\nVersao=1.01\r\n[PadraoNacional]\r\nVersao=1.01\r\n"
         "ProRecepcionar=" + u + "\r\nHomRecepcionar=" + u + "\r\n";
}

void TNFSeNacionalPeer::RecusarProximo(const std::string& codigo, const std::string& descricao) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->recusaCodigo = codigo;
  impl_->recusaTexto = descricao;
}

void TNFSeNacionalPeer::AtrasarProximo(int ms) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->atraso = ms;
}

void TNFSeNacionalPeer::PerderProximaResposta() {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->perder = true;
}

void TNFSeNacionalPeer::CairProximaConexao() {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->cair = true;
}

void TNFSeNacionalPeer::SetAoProcessar(TNFSeAoProcessar gancho) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->gancho = std::move(gancho);
}

std::vector<TNFSeEmitida> TNFSeNacionalPeer::Notas() const {
  std::lock_guard<std::mutex> l(impl_->m);
  std::vector<TNFSeEmitida> r;
  for (const std::string& id : impl_->ordem) {
    const Impl::TNota& n = impl_->porDps.at(id);
    r.push_back({id, n.chave, n.documento, impl_->recebidas[id], n.cancelada, n.cancelamentos});
  }
  return r;
}

std::vector<TNFSeRequisicao> TNFSeNacionalPeer::Requisicoes() const {
  std::lock_guard<std::mutex> l(impl_->m);
  return impl_->requisicoes;
}

int TNFSeNacionalPeer::Emitidas() const {
  std::lock_guard<std::mutex> l(impl_->m);
  return static_cast<int>(impl_->porDps.size());
}

int TNFSeNacionalPeer::Recebidas(const std::string& idDps) const {
  std::lock_guard<std::mutex> l(impl_->m);
  const auto it = impl_->recebidas.find(idDps);
  return it == impl_->recebidas.end() ? 0 : it->second;
}

std::string TNFSeNacionalPeer::Chave(const std::string& idDps) const {
  std::lock_guard<std::mutex> l(impl_->m);
  const auto it = impl_->porDps.find(idDps);
  return it == impl_->porDps.end() ? "" : it->second.chave;
}

bool TNFSeNacionalPeer::Cancelada(const std::string& chave) const {
  std::lock_guard<std::mutex> l(impl_->m);
  const auto id = impl_->porChave.find(chave);
  return id != impl_->porChave.end() && impl_->porDps.at(id->second).cancelada;
}

// --- Municipality (ABRASF 2.02) -------------------------------------------------------------

namespace {

constexpr const char* kNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
constexpr const char* kNsServico = "https://ns.exemplo.invalid/modernizacao/";

std::string Envelope(const std::string& operacao, const std::string& resposta) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\""
         "http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><" + operacao +
         "Response><" + operacao + "Return>" + Escapar(resposta) + "</" + operacao + "Return></" +
         operacao + "Response></soapenv:Body></soapenv:Envelope>";
}

// An ABRASF member's request (not the "def:" form): the message of its data element, as CDATA
// or escaped, and the operation its root names.
struct TPedidoMembro {
  std::string operacao, documento;
};
TPedidoMembro PedidoMembro(const std::string& corpo) {
  TPedidoMembro p;
  for (const char* e : {"nfseDadosMsg", "xml"}) {
    std::string t = Conteudo(corpo, e);
    if (t.empty()) continue;
    if (t.rfind("<![CDATA[", 0) == 0) t = t.substr(9, t.size() - 12);
    p.documento = Desescapar(t);
    break;
  }
  static const std::pair<const char*, const char*> kRaizes[] = {
      {"<EnviarLoteRpsSincronoEnvio", "RecepcionarLoteRpsSincrono"},
      {"<EnviarLoteRpsEnvio", "RecepcionarLoteRps"},
      {"<GerarNfseEnvio", "GerarNfse"},
      {"<ConsultarNfseRpsEnvio", "ConsultarNfsePorRps"},
      {"<CancelarNfseEnvio", "CancelarNfse"}};
  for (const auto& [raiz, op] : kRaizes)
    if (p.documento.find(raiz) != std::string::npos) {
      p.operacao = op;
      break;
    }
  if (p.operacao.empty()) p.operacao = "?";
  return p;
}

// A member's answer: the ABRASF answer document as the Body's content.
std::string EnvelopeMembro(const std::string& resposta) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\""
         "http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>" + resposta +
         "</soapenv:Body></soapenv:Envelope>";
}

}  // namespace

struct TNFSeMunicipioPeer::Impl {
  struct TNota {
    std::string numero, verificacao, rps, serie, emissao;
    bool cancelada = false;
    int recebidas = 0, cancelamentos = 0;
  };
  mutable std::mutex m;
  std::map<std::string, TNota> porRps;  // number + "/" + series
  std::vector<std::string> ordem;       // the same keys in the order issued
  std::vector<TNFSeRequisicao> requisicoes;
  std::vector<std::string> lotes;
  std::string recusaCodigo, recusaTexto;
  int recusas = 0, atraso = 0, numero = 100;
  bool perder = false, cair = false;
  TNFSeAoProcessar gancho;
  std::unique_ptr<TTlsPeer> servidor;

  TPeerResponse Atender(const TPeerRequest& q) { return AtenderComFalhas(*this, q); }

  std::string CompNfse(const TNota& n) const {
    std::string c = "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N" + n.numero + "\"><Numero>" +
                    n.numero + "</Numero><CodigoVerificacao>" + n.verificacao +
                    "</CodigoVerificacao><DataEmissao>" + n.emissao +
                    "</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
                    "<Rps><IdentificacaoRps><Numero>" + n.rps + "</Numero><Serie>" + n.serie +
                    "</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>"
                    "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse>"
                    "</Nfse>";
    if (n.cancelada)
      c += "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse>"
           "<Numero>" + n.numero + "</Numero></IdentificacaoNfse><CodigoCancelamento>1"
           "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>" + n.emissao +
           "</DataHora></Confirmacao></NfseCancelamento>";
    return c + "</CompNfse>";
  }

  static std::string Erro(const std::string& raiz, const std::string& codigo,
                          const std::string& texto) {
    return "<" + raiz + " xmlns=\"" + kNsAbrasf + "\"><ListaMensagemRetorno><Erro><ErroID>" +
           codigo + "</ErroID><ErroMensagem>" + Escapar(texto) +
           "</ErroMensagem></Erro></ListaMensagemRetorno></" + raiz + ">";
  }

  TPeerResponse Processar(const TPeerRequest& q, TProcessado& feito) {
    TNFSeRequisicao r;
    r.Caminho = q.Path;
    const size_t op = q.Body.find("<def:");
    const bool membro = op == std::string::npos;
    if (membro) {
      TPedidoMembro m = PedidoMembro(q.Body);
      r.Operacao = m.operacao;
      r.Documento = std::move(m.documento);
    } else {
      r.Operacao = q.Body.substr(op + 5, q.Body.find_first_of("> ", op) - op - 5);
      r.Documento = Desescapar(Conteudo(q.Body, "Nfsedadosmsg"));
    }
    std::string resposta;
    int espera = 0;
    const std::string& o = r.Operacao;
    if (o == "RecepcionarLoteRpsSincrono" || o == "RecepcionarLoteRps" || o == "GerarNfse") {
      const std::string raiz = o == "GerarNfse"            ? "GerarNfseResposta"
                               : o == "RecepcionarLoteRps" ? "EnviarLoteRpsResposta"
                                                           : "EnviarLoteRpsSincronoResposta";
      const std::string lote = Conteudo(r.Documento, "NumeroLote");
      lotes.push_back(lote);
      if (recusas > 0) {
        --recusas;
        resposta = Erro(raiz, recusaCodigo, recusaTexto);
      } else {
        const std::string rps = Conteudo(Conteudo(r.Documento, "IdentificacaoRps"), "Numero");
        const std::string serie = Conteudo(Conteudo(r.Documento, "IdentificacaoRps"), "Serie");
        const std::string id = rps + "/" + serie;
        TNota& nota = porRps[id];
        ++nota.recebidas;
        if (!nota.numero.empty()) {
          // The municipality converts an RPS once; the same RPS again is refused.
          resposta = Erro(raiz, "E10", "RPS já informado.");
        } else {
          nota.rps = rps;
          nota.serie = serie;
          nota.numero = std::to_string(++numero);
          nota.verificacao = "CV" + nota.numero;
          nota.emissao = Agora().substr(0, 19);
          ordem.push_back(id);
          feito = {"lote", id};
          resposta = "<" + raiz + " xmlns=\"" + kNsAbrasf + "\"><NumeroLote>" + lote +
                     "</NumeroLote><DataRecebimento>" + nota.emissao +
                     "</DataRecebimento><Protocolo>P" + lote + "-" + nota.numero +
                     "</Protocolo><ListaNfse>" + CompNfse(nota) + "</ListaNfse></" + raiz + ">";
          espera = atraso;
          atraso = 0;
        }
      }
    } else if (o == "ConsultarNfsePorRps") {
      const std::string id = Conteudo(r.Documento, "IdentificacaoRps");
      const auto it = porRps.find(Conteudo(id, "Numero") + "/" + Conteudo(id, "Serie"));
      resposta = it == porRps.end() || it->second.numero.empty()
                     ? Erro("ConsultarNfseRpsResposta", "E92", "RPS não encontrado.")
                     : "<ConsultarNfseRpsResposta xmlns=\"" + std::string(kNsAbrasf) + "\">" +
                           CompNfse(it->second) + "</ConsultarNfseRpsResposta>";
    } else if (o == "CancelarNfse") {
      const std::string numeroNfse = Conteudo(Conteudo(r.Documento, "IdentificacaoNfse"), "Numero");
      TNota* achada = nullptr;
      for (auto& [k, n] : porRps)
        if (!n.numero.empty() && n.numero == numeroNfse) achada = &n;
      if (achada != nullptr) ++achada->cancelamentos;
      if (achada == nullptr) {
        resposta = Erro("CancelarNfseResposta", "E79", "NFS-e não encontrada.");
      } else if (achada->cancelada) {
        resposta = Erro("CancelarNfseResposta", "E80", "NFS-e já cancelada.");
      } else {
        achada->cancelada = true;
        feito = {"cancelamento", numeroNfse};
        resposta = "<CancelarNfseResposta xmlns=\"" + std::string(kNsAbrasf) +
                   "\"><RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
                   "<InfPedidoCancelamento Id=\"C" + numeroNfse + "\"><IdentificacaoNfse><Numero>" +
                   numeroNfse + "</Numero></IdentificacaoNfse><CodigoCancelamento>1"
                   "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>" +
                   Agora().substr(0, 19) + "</DataHora></Confirmacao></NfseCancelamento>"
                   "</RetCancelamento></CancelarNfseResposta>";
      }
    } else {
      resposta = Erro("Resposta", "E0", "Operação desconhecida.");
    }
    TPeerResponse p;
    p.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    p.Body = membro ? EnvelopeMembro(resposta) : Envelope(o, resposta);
    p.DelayMs = espera;
    r.Resposta = p.Body;
    requisicoes.push_back(std::move(r));
    return p;
  }
};

TNFSeMunicipioPeer::TNFSeMunicipioPeer() : impl_(std::make_unique<Impl>()) {
  impl_->servidor = std::make_unique<TTlsPeer>(
      [this](const TPeerRequest& q) { return impl_->Atender(q); }, TPeerTls::OptionalClientCert);
  impl_->servidor->Start();
}

TNFSeMunicipioPeer::~TNFSeMunicipioPeer() { impl_->servidor->Stop(); }

std::string TNFSeMunicipioPeer::Url() const { return impl_->servidor->Url("/ws"); }

std::string TNFSeMunicipioPeer::ServicosIni(int municipio, const std::string& nome,
                                            const std::string& uf) const {
  const std::string u = Url();
  return "[ModernizacaoPublica]\r\nProNameSpace=" + std::string(kNsServico) +
         "\r\nHomNameSpace=" + kNsServico + "\r\n[" + std::to_string(municipio) + "]\r\nNome=" +
         nome + "\r\nUF=" + uf + "\r\nProvedor=ModernizacaoPublica\r\nVersao=2.02\r\n"
         "ProRecepcionar=" + u + "\r\nHomRecepcionar=" + u + "\r\n";
}

std::string TNFSeMunicipioPeer::ServicosIni(int municipio, const std::string& nome,
                                            const std::string& uf, const std::string& provedor,
                                            const std::string& versao) const {
  const std::string u = Url();
  return "[" + provedor + "]\r\nProNameSpace=" + std::string(kNsServico) + "\r\nHomNameSpace=" +
         kNsServico + "\r\n[" + std::to_string(municipio) + "]\r\nNome=" + nome + "\r\nUF=" + uf +
         "\r\nProvedor=" + provedor + "\r\nVersao=" + versao + "\r\nProRecepcionar=" + u +
         "\r\nHomRecepcionar=" + u + "\r\n";
}

void TNFSeMunicipioPeer::RecusarLotes(const std::string& codigo, const std::string& mensagem,
                                      int vezes) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->recusaCodigo = codigo;
  impl_->recusaTexto = mensagem;
  impl_->recusas = vezes;
}

void TNFSeMunicipioPeer::AtrasarProximo(int ms) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->atraso = ms;
}

std::vector<TNFSeRequisicao> TNFSeMunicipioPeer::Requisicoes() const {
  std::lock_guard<std::mutex> l(impl_->m);
  return impl_->requisicoes;
}

int TNFSeMunicipioPeer::Emitidas() const {
  std::lock_guard<std::mutex> l(impl_->m);
  return static_cast<int>(impl_->ordem.size());
}

void TNFSeMunicipioPeer::PerderProximaResposta() {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->perder = true;
}

void TNFSeMunicipioPeer::CairProximaConexao() {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->cair = true;
}

void TNFSeMunicipioPeer::SetAoProcessar(TNFSeAoProcessar gancho) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->gancho = std::move(gancho);
}

std::vector<TNFSeEmitida> TNFSeMunicipioPeer::Notas() const {
  std::lock_guard<std::mutex> l(impl_->m);
  std::vector<TNFSeEmitida> r;
  for (const std::string& id : impl_->ordem) {
    const Impl::TNota& n = impl_->porRps.at(id);
    r.push_back({id, n.numero, impl_->CompNfse(n), n.recebidas, n.cancelada, n.cancelamentos});
  }
  return r;
}

std::vector<std::string> TNFSeMunicipioPeer::Lotes() const {
  std::lock_guard<std::mutex> l(impl_->m);
  return impl_->lotes;
}

}  // namespace qvtest
