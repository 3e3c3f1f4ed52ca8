#include "tests/peers/tabelas_peer.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <stdexcept>
#include <utility>

#include "tests/peers/peers.h"

namespace qvtest {
namespace {

constexpr const char* kNsNFeTabelasPeer = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kNsSoap12TabelasPeer = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kServicoGTIN = "http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin";

std::string Minusculas(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A query value: "%XX" decoded (the API's clients send 8-bit text, read here as Latin-1)
// and "+" as a blank, then written as UTF-8.
std::string Decodificar(const std::string& v) {
  std::string bytes;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '%' && i + 2 < v.size()) {
      bytes += static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += v[i] == '+' ? ' ' : v[i];
    }
  }
  std::string utf8;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

std::map<std::string, std::string> ConsultaTabelasPeer(const std::string& alvo) {
  std::map<std::string, std::string> r;
  const size_t q = alvo.find('?');
  if (q == std::string::npos) return r;
  size_t i = q + 1;
  while (i <= alvo.size()) {
    size_t fim = alvo.find('&', i);
    if (fim == std::string::npos) fim = alvo.size();
    const std::string par = alvo.substr(i, fim - i);
    const size_t igual = par.find('=');
    if (!par.empty())
      r[par.substr(0, igual)] = igual == std::string::npos ? "" : Decodificar(par.substr(igual + 1));
    i = fim + 1;
  }
  return r;
}

std::string JsonTabelasPeer(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\"";
}

std::string Numero(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string EscaparXml(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '&') r += "&amp;";
    else if (c == '<') r += "&lt;";
    else if (c == '>') r += "&gt;";
    else r += c;
  }
  return r;
}

TPeerResponse Resposta(int status, const std::string& tipo, std::string corpo) {
  TPeerResponse r;
  r.Status = status;
  r.Headers.emplace_back("Content-Type", tipo);
  r.Body = std::move(corpo);
  return r;
}

}  // namespace

// --- TIBPTPeer ----------------------------------------------------------------------------

struct TIBPTPeer::Impl {
  std::string token, cnpj;
  mutable std::mutex m;
  std::vector<TIBPTLinha> linhas;
  std::string inicio = "01/01/2025", fim = "30/06/2025";
  std::optional<TPeerResponse> sempre;
  std::unique_ptr<TTlsPeer> peer;

  TPeerResponse Atender(const TPeerRequest& p) {
    std::lock_guard<std::mutex> trava(m);
    if (sempre) return *sempre;
    const bool produto = p.Path == "/api/v1/produtos";
    if (!produto && p.Path != "/api/v1/servicos")
      return Resposta(404, "application/json", "{\"mensagem\":\"Recurso não encontrado\"}");
    if (p.Method != "GET") return Resposta(405, "application/json", "{}");
    std::map<std::string, std::string> q = ConsultaTabelasPeer(p.Target);
    if (q["token"] != token || q["cnpj"] != cnpj)
      return Resposta(401, "application/json", "{\"mensagem\":\"Token ou CNPJ inválido\"}");
    const TIBPTLinha* linha = nullptr;
    for (const TIBPTLinha& l : linhas)
      if (l.Codigo == q["codigo"] && (!produto || std::to_string(l.EX) == q["ex"])) linha = &l;
    if (linha == nullptr)
      return Resposta(404, "application/json", "{\"mensagem\":\"Código não encontrado\"}");
    const double valor = q["valor"].empty() ? 0 : std::stod(q["valor"]);
    std::string j = "{\"Codigo\":" + JsonTabelasPeer(linha->Codigo) + ",\"UF\":" + JsonTabelasPeer(q["uf"]);
    if (produto) j += ",\"EX\":" + std::to_string(linha->EX);
    j += ",\"Descricao\":" + JsonTabelasPeer(linha->Descricao);
    if (!produto) j += ",\"Tipo\":\"NBS\"";
    j += ",\"Nacional\":" + Numero(linha->Nacional) + ",\"Estadual\":" + Numero(linha->Estadual) +
         ",\"Importado\":" + Numero(linha->Importado) + ",\"Municipal\":" +
         Numero(linha->Municipal) +
         ",\"VigenciaInicio\":" + JsonTabelasPeer(inicio) + ",\"VigenciaFim\":" + JsonTabelasPeer(fim) +
         ",\"Chave\":\"9E1F0A\","
         "\"Versao\":\"25.1.A\",\"Fonte\":\"IBPT/empresometro.com.br\",\"Valor\":" +
         Numero(valor) + ",\"ValorTributoNacional\":" + Numero(valor * linha->Nacional / 100) +
         ",\"ValorTributoEstadual\":" + Numero(valor * linha->Estadual / 100) +
         ",\"ValorTributoMunicipal\":" + Numero(valor * linha->Municipal / 100) +
         ",\"ValorTributoImportado\":" + Numero(valor * linha->Importado / 100) + "}";
    return Resposta(200, "application/json; charset=utf-8", j);
  }
};

TIBPTPeer::TIBPTPeer(std::string token, std::string cnpj) : impl_(std::make_unique<Impl>()) {
  impl_->token = std::move(token);
  impl_->cnpj = std::move(cnpj);
  impl_->linhas = {{"22030000", 0, "Cervejas de malte", 13.45, 15.45, 18.0, 0},
                   {"1.0101.10.00", 0, "Serviços de construção de edificações", 13.45, 15.45,
                    0, 5.0}};
  impl_->peer = std::make_unique<TTlsPeer>(
      [this](const TPeerRequest& p) { return impl_->Atender(p); }, TPeerTls::OptionalClientCert);
  impl_->peer->Start();
}

TIBPTPeer::~TIBPTPeer() { impl_->peer->Stop(); }

void TIBPTPeer::Adicionar(const TIBPTLinha& linha) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->linhas.push_back(linha);
}

void TIBPTPeer::SetVigencia(const std::string& inicio, const std::string& fim) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->inicio = inicio;
  impl_->fim = fim;
}

void TIBPTPeer::ResponderSempre(TPeerResponse resposta) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->sempre = std::move(resposta);
}

void TIBPTPeer::ResponderPelaTabela() {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->sempre.reset();
}

std::string TIBPTPeer::Url() const {
  std::string u = impl_->peer->Url("/");
  u.pop_back();
  return u;
}

std::vector<TPeerRequest> TIBPTPeer::Requests() const { return impl_->peer->Requests(); }

// --- TNCMPeer -----------------------------------------------------------------------------

struct TNCMPeer::Impl {
  mutable std::mutex m;
  std::string documento;
  std::unique_ptr<TTlsPeer> peer;

  TPeerResponse Atender(const TPeerRequest& p) {
    if (p.Path != kCaminho) return Resposta(404, "text/plain", "Not Found");
    if (p.Method != "GET") return Resposta(405, "text/plain", "Method Not Allowed");
    std::string corpo;
    {
      std::lock_guard<std::mutex> trava(m);
      corpo = documento;
    }
    TPeerResponse r = Resposta(200, "application/json; charset=utf-8", corpo);
    if (Minusculas(p.Header("Accept-Encoding")).find("gzip") != std::string::npos) {
      r.Body = Gzip(corpo);
      r.Headers.emplace_back("Content-Encoding", "gzip");
    }
    return r;
  }
};

TNCMPeer::TNCMPeer(std::string documento) : impl_(std::make_unique<Impl>()) {
  impl_->documento = std::move(documento);
  impl_->peer = std::make_unique<TTlsPeer>(
      [this](const TPeerRequest& p) { return impl_->Atender(p); }, TPeerTls::OptionalClientCert);
  impl_->peer->Start();
}

TNCMPeer::~TNCMPeer() { impl_->peer->Stop(); }

void TNCMPeer::SetDocumento(std::string documento) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->documento = std::move(documento);
}

std::string TNCMPeer::Url() const { return impl_->peer->Url(kCaminho); }

std::vector<TPeerRequest> TNCMPeer::Requests() const { return impl_->peer->Requests(); }

// --- TGTINPeer ----------------------------------------------------------------------------

struct TGTINPeer::Impl {
  mutable std::mutex m;
  std::map<std::string, TGTINProduto> catalogo;
  bool escapada = false;
  std::vector<TGTINPedido> pedidos;
  std::unique_ptr<TTlsPeer> peer;

  static std::string Agora() {
    std::time_t t = std::time(nullptr) - 3 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
    return buf;
  }

  static TPeerResponse Falha(const std::string& motivo) {
    return Resposta(500, "application/soap+xml; charset=utf-8",
                    std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                "xmlns:soap=\"") +
                        kNsSoap12TabelasPeer +
                        "\"><soap:Body><soap:Fault><soap:Code><soap:Value>soap:Sender</"
                        "soap:Value></soap:Code><soap:Reason><soap:Text xml:lang=\"pt\">" +
                        EscaparXml(motivo) +
                        "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>");
  }

  std::string Retorno(const std::string& gtin) const {
    const auto it = catalogo.find(gtin);
    std::string r = std::string("<retConsGTIN versao=\"1.00\" xmlns=\"") + kNsNFeTabelasPeer +
                    "\"><verAplic>GTINLOCAL_1.00</verAplic>";
    if (it == catalogo.end())
      return r + "<cStat>9494</cStat><xMotivo>Rejeição: GTIN inexistente no Cadastro "
                 "Centralizado de GTIN</xMotivo><dhResp>" + Agora() + "</dhResp><GTIN>" + gtin +
             "</GTIN></retConsGTIN>";
    const TGTINProduto& p = it->second;
    r += "<cStat>9490</cStat><xMotivo>Consulta realizada com sucesso</xMotivo><dhResp>" + Agora() +
         "</dhResp><GTIN>" + gtin + "</GTIN><tpGTIN>" + std::to_string(p.tpGTIN) +
         "</tpGTIN><xProd>" + EscaparXml(p.xProd) + "</xProd>";
    if (!p.NCM.empty()) r += "<NCM>" + p.NCM + "</NCM>";
    if (!p.CEST.empty()) r += "<CEST>" + p.CEST + "</CEST>";
    return r + "</retConsGTIN>";
  }

  TPeerResponse Atender(const TPeerRequest& p) {
    std::lock_guard<std::mutex> trava(m);
    TGTINPedido pedido;
    pedido.ClientSubject = p.ClientSubject;
    pedido.Body = p.Body;
    const auto recusar = [&](const std::string& motivo) {
      pedido.Detail = motivo;
      pedidos.push_back(pedido);
      return Falha(motivo);
    };
    if (Minusculas(p.Path) != Minusculas(kCaminho)) return Resposta(404, "text/plain", "Not Found");
    if (p.Method != "POST") return recusar("método " + p.Method);
    const std::string tipo = p.Header("Content-Type");
    if (Minusculas(tipo).rfind("application/soap+xml", 0) != 0)
      return recusar("Content-Type " + tipo);
    // The SOAP 1.2 action travels in the media type (or in a SOAPAction header).
    std::string acao = p.Header("SOAPAction");
    if (const size_t a = tipo.find("action="); a != std::string::npos) {
      acao = tipo.substr(a + 7);
      acao = acao.substr(0, acao.find(';'));
    }
    if (acao.size() >= 2 && acao.front() == '"' && acao.back() == '"')
      acao = acao.substr(1, acao.size() - 2);
    if (acao != std::string(kServicoGTIN) + "/ccgConsGTIN") return recusar("ação " + acao);

    // One consGTIN 1.00 in nfeDadosMsg in ccgConsGTIN of the service's namespace, in a
    // SOAP 1.2 body without header.
    static const std::regex envelope(
        R"(^(<\?xml[^>]*\?>)?<(\w+):Envelope( [^>]*)? xmlns:\2="http://www\.w3\.org/2003/05/soap-envelope"( [^>]*)?>)"
        R"(<\2:Body><ccgConsGTIN xmlns="http://www\.portalfiscal\.inf\.br/nfe/wsdl/ccgConsGtin">)"
        R"(<nfeDadosMsg><consGTIN xmlns="http://www\.portalfiscal\.inf\.br/nfe" versao="1\.00">)"
        R"(<GTIN>([0-9]+)</GTIN></consGTIN></nfeDadosMsg></ccgConsGTIN></\2:Body></\2:Envelope>\s*$)");
    std::smatch achado;
    if (!std::regex_match(p.Body, achado, envelope)) return recusar("envelope fora do leiaute");
    const std::string gtin = achado[5];
    const size_t n = gtin.size();
    if (n != 8 && (n < 12 || n > 14)) return recusar("GTIN de " + std::to_string(n) + " dígitos");
    pedido.GTIN = gtin;
    pedidos.push_back(pedido);

    const std::string ret = Retorno(gtin);
    return Resposta(
        200, "application/soap+xml; charset=utf-8",
        std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") +
            kNsSoap12TabelasPeer +
            "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>"
            "<ccgConsGTINResponse xmlns=\"" +
            kServicoGTIN + "\"><nfeResultMsg>" + (escapada ? EscaparXml(ret) : ret) +
            "</nfeResultMsg></ccgConsGTINResponse></soap:Body></soap:Envelope>");
  }
};

TGTINPeer::TGTINPeer() : impl_(std::make_unique<Impl>()) {
  impl_->peer = std::make_unique<TTlsPeer>(
      [this](const TPeerRequest& p) { return impl_->Atender(p); }, TPeerTls::RequireClientCert);
  impl_->peer->Start();
}

TGTINPeer::~TGTINPeer() { impl_->peer->Stop(); }

void TGTINPeer::Cadastrar(const TGTINProduto& produto) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->catalogo[produto.GTIN] = produto;
}

void TGTINPeer::SetRespostaEscapada(bool escapada) {
  std::lock_guard<std::mutex> trava(impl_->m);
  impl_->escapada = escapada;
}

std::string TGTINPeer::Url() const { return impl_->peer->Url(kCaminho); }

std::string TGTINPeer::ServicosIni() const {
  std::string ini;
  for (const char* uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS",
                         "MT", "PA", "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RS", "RR", "SC",
                         "SE", "SP", "TO"})
    for (const char* amb : {"P", "H"})
      ini += std::string("[GTIN_") + uf + "_" + amb + "]\r\nUsar=GTIN_SVRS_" + amb + "\r\n\r\n";
  for (const char* amb : {"P", "H"})
    ini += std::string("[GTIN_SVRS_") + amb + "]\r\nGTINConsulta_1.00=" + Url() + "\r\n\r\n";
  return ini;
}

std::vector<TGTINPedido> TGTINPeer::Pedidos() const {
  std::lock_guard<std::mutex> trava(impl_->m);
  return impl_->pedidos;
}

}  // namespace qvtest
