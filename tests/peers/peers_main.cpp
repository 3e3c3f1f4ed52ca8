// qv-peers: the local peers of every duty of the monitor as one program, for the demo and the
// end-to-end test: the tax authority (NF-e/NFC-e, distribution and manifestation), the CT-e
// authority, the GNRE portal, the national NFS-e environment, a municipality of the older
// NFS-e component, the maker's services, the IBPT and nomenclature services and an SMTP sink
// (when python3-aiosmtpd is there), each on loopback at a port the kernel picks. Once every one listens it writes into --state-dir
// what a deployment needs to reach them:
//   RUViNFeServicos.ini, RUViCTeServicos.ini, RUViGNREServicos.ini, RUViNFSeXServicos.ini
//                   the services INIs for the program's folder
//   municipio/      the older NFS-e component's municipality files (Cidades.ini + provider)
//   servicos.conf   the settings sections of the maker's, IBPT and nomenclature services
//   recebida        the key of the note the distribution delivers to the demo companies
//   smtp            the SMTP sink's "host port user password" (STARTTLS, the test PKI's CA)
// and then the file "port" (the tax authority's port), so a script that sees it can use all.
// It serves until SIGTERM or SIGINT and then writes relatorio.txt: one line per document or
// call each peer took ("<peer>\t<what>\t<identifier>\t<detail>"), and ends.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/peers/cte_peer.h"
#include "tests/peers/gnre_peer.h"
#include "tests/peers/maker_peer.h"
#include "tests/peers/nfse_legado_peer.h"
#include "tests/peers/nfse_peer.h"
#include "tests/peers/peers.h"
#include "tests/peers/sefaz_peer.h"
#include "tests/peers/smtp_sink.h"
#include "tests/peers/tabelas_peer.h"

namespace {

namespace fs = std::filesystem;

// Written beside and renamed, so a reader never sees half a file.
void Gravar(const fs::path& arquivo, const std::string& texto) {
  const fs::path temporario = arquivo.string() + ".tmp";
  {
    std::ofstream out(temporario, std::ios::binary | std::ios::trunc);
    out << texto;
    if (!out) throw std::runtime_error("cannot write " + temporario.string());
  }
  fs::rename(temporario, arquivo);
}

std::string Ler(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + arquivo.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo's API key of the maker's services and the IBPT token registered for the test
// PKI's company: values of these local peers only.
constexpr const char* kChaveApi = "0123456789abcdef0123456789abcdef";
constexpr const char* kTokenIBPT =
    "T0k3nIBPTq7Wm2Zx9Lr4Vb8Nc1Df6Gh3Jk5Pq0Rs2Tu4Vw6Xy8Za1Bc3De5Fg7Hi";
constexpr const char* kCnpjIBPT = "12345678000195";
// The CNPJ of the test certificate, which both demo companies use.
constexpr const char* kCnpjDemo = "12345678000195";

// The nomenclature the demo's refresh downloads: the chapters and items of the demo's goods.
constexpr const char* kNomenclatura = R"({"Data_Ultima_Atualizacao_NCM": "Vigente em 31/01/2025",
 "Nomenclaturas": [
  {"Codigo": "22", "Descricao": "Bebidas, líquidos alcoólicos e vinagres."},
  {"Codigo": "22.02", "Descricao": "Águas, incluindo as águas minerais e as águas gaseificadas, adicionadas de açúcar."},
  {"Codigo": "2202.10.00", "Descricao": "- Águas, incluindo as águas minerais e as águas gaseificadas, adicionadas de açúcar"},
  {"Codigo": "87", "Descricao": "Veículos automóveis, tratores, ciclos e outros veículos terrestres."},
  {"Codigo": "8708.99.90", "Descricao": "-- Outras partes e acessórios"}]})";

constexpr const char* kLinksNacional =
    "ProLinkURL=https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=%ChaveAcesso%\r\n"
    "HomLinkURL=https://www.producaorestrita.nfse.gov.br/ConsultaPublica/?tpc=1&chave="
    "%ChaveAcesso%\r\n";

// The municipality of the older component: Goiânia on the national-model 2.02 layout.
constexpr int kMunicipioLegado = 5208707;
// The national environment's municipality: São Paulo.
constexpr int kMunicipioNacional = 3550308;

// The codes of the documents or tags a portal batch carried, comma-separated: the portal
// takes them all.
std::string CodigosDoLote(const std::string& corpo) {
  static const std::regex codigo(R"re("codigo"\s*:\s*"?([0-9]+))re");
  std::string r;
  for (auto it = std::sregex_iterator(corpo.begin(), corpo.end(), codigo);
       it != std::sregex_iterator(); ++it)
    r += (r.empty() ? "" : ",") + (*it)[1].str();
  return r.empty() ? "0" : r;
}

qvtest::TPeerResponse Json(const std::string& corpo) {
  qvtest::TPeerResponse r;
  r.Headers.emplace_back("Content-Type", "application/json");
  r.Body = corpo;
  return r;
}

// The maker's services as a deployment uses them: every call succeeds, the messaging webhook
// takes every batch, and the accountant portal takes every document and tag it is sent.
void ConfiguraFabricante(qvtest::TMakerPeer& maker) {
  maker.ReplyJson("/v1/consultaVersao.php", R"({"status":1,"msg":"","dados":{}})");
  maker.ReplyJson("/v1/enviaVersaoMaquina.php", R"({"status":1,"msg":"","dados":{}})");
  maker.ReplyJson("/v1/gravaChamado.php", R"({"status":1,"msg":"","dados":{"codigo":"1"}})");
  maker.ReplyJson("/v1/gravaDadosNota.php", R"({"status":1,"msg":"","dados":{"codigo":1}})");
  maker.ReplyJson("/webhook/whatsap_mensagens", R"({"code":200,"message":"ok"})");
  for (const char* caminho : {"/v1/EnviaXmlNota2.php", "/v1/EnviaTagContador.php"})
    maker.Handle(caminho, [](const qvtest::TPeerRequest& r) {
      return Json(R"({"status":1,"msg":"","dados":{"cods_ok":")" + CodigosDoLote(r.Body) +
                  R"(","cods_erro":"0"}})");
    });
}

std::string Campo(const std::string& xml, const std::string& tag) {
  const std::string abre = "<" + tag + ">";
  const size_t a = xml.find(abre);
  if (a == std::string::npos) return "";
  const size_t b = xml.find("</" + tag + ">", a);
  return b == std::string::npos ? "" : xml.substr(a + abre.size(), b - a - abre.size());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The local peers of the monitor's duties, for the demo and the end-to-end test"};
  std::string pki, stateDir, schemas;
  app.add_option("--pki", pki, "folder of the test PKI (server.pem, server.key, ca.pem...)")
      ->required();
  app.add_option("--state-dir", stateDir, "folder for the files the peers write")->required();
  app.add_option("--schemas", schemas, "official schemas folder (default: $QUORVANTIX_SCHEMAS)");
  CLI11_PARSE(app, argc, argv);

  // Blocked before the servers' threads start, so that only sigwait below receives them.
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGTERM);
  sigaddset(&sinais, SIGINT);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

  try {
    const fs::path estado(stateDir);
    fs::create_directories(estado / "work" / "cte");
    fs::create_directories(estado / "municipio");

    qvtest::TSefazPeerOptions o;
    o.CertFile = pki + "/server.pem";
    o.KeyFile = pki + "/server.key";
    o.CaFile = pki + "/ca.pem";
    o.OtherCompanyKeyFile = pki + "/other-client.key";
    o.OtherCompanyCertFile = pki + "/other-client.pem";
    o.SchemasDir = schemas;
    o.WorkDir = (estado / "work" / "nfe").string();
    qvtest::TSefazPeer sefaz(o);
    // A note of a supplier to the demo companies (the test certificate's CNPJ): its summary,
    // then its authorised form, which the distribution hands over by key once manifested.
    const std::vector<std::string> recebidas =
        sefaz.SetDistribution(kCnpjDemo, {{1, "resNFe", 0, ""}, {2, "procNFe", 0, ""}});

    qvtest::TCTePeerOptions oc;
    oc.SchemasDir = schemas;
    oc.WorkDir = (estado / "work" / "cte").string();
    qvtest::TCTePeer cte(oc);

    qvtest::TGnrePeerOptions og;
    og.SchemasDir = schemas;
    og.ReciboPorLote = true;
    og.GuiasDoLote = true;
    qvtest::TGnrePeer gnre(og);

    qvtest::TNFSeNacionalPeer nacional;
    // The municipality processes a lote as a server's queue does, some requests after it
    // came: the send finds it waiting, and the asynchronous duty gets its NFS-e.
    qvtest::TNFSeLegadoPeer legado;
    legado.ProcessarLotesApos(4);

    qvtest::TMakerPeer maker;
    ConfiguraFabricante(maker);
    qvtest::TIBPTPeer ibpt(kTokenIBPT, kCnpjIBPT);
    ibpt.SetVigencia("01/01/2025", "31/12/2099");
    ibpt.Adicionar({"22021000", 0, "Refrigerantes", 13.45, 16.2, 18, 0});
    ibpt.Adicionar({"87089990", 0, "Outras partes e acessorios", 14.1, 17.3, 18, 0});
    qvtest::TNCMPeer ncm(kNomenclatura);
    std::unique_ptr<qvtest::TSmtpSink> smtp;
    if (qvtest::TSmtpSink::Disponivel()) {
      smtp = std::make_unique<qvtest::TSmtpSink>();
      Gravar(estado / "smtp", "127.0.0.1 " + std::to_string(smtp->Porta()) + " " +
                                  qvtest::TSmtpSink::kUsuario + " " + qvtest::TSmtpSink::kSenha +
                                  "\n");
    }

    Gravar(estado / "RUViNFeServicos.ini", sefaz.ServicosIni());
    Gravar(estado / "RUViCTeServicos.ini", cte.ServicosIni());
    Gravar(estado / "RUViGNREServicos.ini", gnre.ServicosIni());
    // With the public consultation's links of the national environment, as a deployment's
    // INI has them: the DANFSe's QR code carries the note's key.
    Gravar(estado / "RUViNFSeXServicos.ini",
           nacional.ServicosIni(kMunicipioNacional, "SAO PAULO", "SP") + kLinksNacional);
    Gravar(estado / "municipio" / "Cidades.ini",
           "[" + std::to_string(kMunicipioLegado) +
               "]\nNome=Goiania\nUF=GO\nProvedor=Desenvolve\nNomeURL_H=" + legado.HostPorta() +
               "\n");
    Gravar(estado / "municipio" / "Desenvolve.ini",
           Ler(fs::path(QV_SOURCE_DIR) / "tests/fixtures/nfse_legacy/ws/Desenvolve.ini"));
    Gravar(estado / "servicos.conf",
           "[servicos]\napi_url=" + maker.Url() + "\napi_chave=" + kChaveApi +
               "\nwebhook_whatsapp=" + maker.Host() + "\nwebhook_relatorio=" + maker.Host() +
               "\natualizacao=" + maker.Host() + "\n[rede]\nca_arquivo=" + pki + "/ca.pem\n" +
               "[ibpt]\ntoken=" + kTokenIBPT + "\ncnpj=" + kCnpjIBPT + "\nurl=" + ibpt.Url() +
               "\n[ncm]\nurl=" + ncm.Url() + "\n");
    Gravar(estado / "recebida", recebidas.at(0) + "\n");
    Gravar(estado / "port", std::to_string(sefaz.Port()) + "\n");
    const std::string correio =
        smtp ? "SMTP 127.0.0.1:" + std::to_string(smtp->Porta()) : "no SMTP (python3-aiosmtpd)";
    std::printf("qv-peers: tax authority %s, CT-e %s, GNRE %s, national NFS-e %s, municipality %s,"
                " maker %s, IBPT %s, nomenclature %s, %s\n",
                sefaz.Url("/").c_str(), cte.Url("/").c_str(), gnre.Url("/").c_str(),
                nacional.Url().c_str(), legado.HostPorta().c_str(), maker.Url().c_str(),
                ibpt.Url().c_str(), ncm.Url().c_str(), correio.c_str());
    std::fflush(stdout);
    int recebido = 0;
    sigwait(&sinais, &recebido);

    std::string r;
    auto linha = [&r](const std::string& peer, const std::string& oque, const std::string& id,
                      const std::string& detalhe) {
      r += peer + "\t" + oque + "\t" + id + "\t" + detalhe + "\n";
    };
    for (const auto& a : sefaz.Authorised()) linha("sefaz", "autorizou", a.chNFe, a.nProt);
    for (const auto& e : sefaz.RegisteredEvents())
      linha("sefaz", "evento " + e.tpEvento, e.chNFe, std::to_string(e.cStat) + " " + e.nProt);
    for (const auto& q : sefaz.RequestsTo("NFeDistribuicaoDFe"))
      linha("sefaz", "distribuicao", Campo(q.Message, "ultNSU") + Campo(q.Message, "chNFe"),
            std::to_string(q.CStat));
    for (const auto& a : cte.Authorised()) linha("cte", "autorizou", a.chCTe, a.nProt);
    for (const auto& e : cte.Registered()) linha("cte", "evento " + e.tpEvento, e.chCTe, e.nProt);
    for (const auto& g : gnre.Issued()) linha("gnre", "emitiu", g.Identificador, g.Recibo);
    for (const auto& n : nacional.Notas()) linha("nfse-nacional", "emitiu", n.Id, n.Chave);
    for (const auto& n : legado.Emitidas())
      linha("nfse-municipio", "emitiu", n.rps + "/" + n.serie, n.numero + " " + n.protocolo);
    for (const auto& q : maker.Requests()) linha("fabricante", q.Method, q.Path, "");
    for (const auto& q : ibpt.Requests()) linha("ibpt", q.Method, q.Path, "");
    for (const auto& q : ncm.Requests()) linha("ncm", q.Method, q.Path, "");
    if (smtp)
      for (const auto& m : smtp->Mensagens()) {
        std::string para, anexos;
        for (const auto& d : m.RcptTos) para += (para.empty() ? "" : ",") + d;
        // "part: <type>|<disposition>|<file>|<size>": the files attached.
        std::istringstream resumo(qvtest::ResumoEmail(m.Eml));
        for (std::string l; std::getline(resumo, l);) {
          if (l.rfind("part: ", 0) != 0) continue;
          const std::size_t a = l.find('|', l.find('|') + 1) + 1, b = l.find('|', a);
          if (const std::string nome = l.substr(a, b - a); nome != "-")
            anexos += (anexos.empty() ? "" : ",") + nome;
        }
        linha("smtp", "enviou", para, anexos);
      }
    Gravar(estado / "relatorio.txt", r);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv-peers: %s\n", e.what());
    return 1;
  }
  return 0;
}
