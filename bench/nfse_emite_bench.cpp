// Emite of a 50-RPS ABRASF 2.02 batch through the NFS-e pipeline to a local HTTPS peer over
// client-certificate TLS: each RPS written and signed, the batch signed, wrapped in SOAP 1.1,
// sent, answered and read. Next to it the floor: 51 bare RSA-2048 SHA-1 signatures with the
// same key (one per RPS and one for the batch). scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_nfse.h"
#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kSenha = "senha123";
constexpr const char* kNs = "http://www.abrasf.org.br/nfse.xsd";
constexpr int kNotas = 50;

class TCliente : public nfse::TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string&, const std::string& msg) override {
    SetMsgOrig(msg);
    return Executar("http://nfse.abrasf.org.br/RecepcionarLoteRps",
                    "<nfse:RecepcionarLoteRps>" + msg + "</nfse:RecepcionarLoteRps>",
                    {"EnviarLoteRpsResposta"}, {"xmlns:nfse=\"http://nfse.abrasf.org.br\""});
  }
};

class TProvedor : public nfse::TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;
  void DefinirConfiguracao() override {
    TRUViNFSeProviderProprio::DefinirConfiguracao();
    ConfigGeral().ServicosDisponibilizados.EnviarLoteAssincrono = true;
    DefinirTodosNameSpaces(kNs);
    ConfigSchemas().Validar = false;
    ConfigAssinar().Rps = true;
    ConfigAssinar().LoteRps = true;
    ConfigWebServices().AtribVerLote = "versao";
    ConfigWebServices().VersaoDados = "2.02";
    ConfigMsgDados().XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  }
  std::unique_ptr<nfse::TNFSeWClass> CriarGravadorXml(nfse::TNFSe& n) override {
    auto w = nfse::TNFSeWClass::Criar<nfse::TNFSeW_ABRASFv2>(*this);
    w->SetNFSe(n);
    return w;
  }
  std::unique_ptr<nfse::TNFSeRClass> CriarLeitorXml(nfse::TNFSe& n) override {
    auto r = nfse::TNFSeRClass::Criar<nfse::TNFSeR_ABRASFv2>(*this);
    r->SetNFSe(n);
    return r;
  }
  std::unique_ptr<nfse::TRUViNFSeXWebservice> CriarClienteWebService(nfse::TMetodo m) override {
    return std::make_unique<TCliente>(Owner(), m, ObterURLServico(m));
  }
  void GerarMsgDadosEmitir(nfse::TNFSeEmiteResponse& r, nfse::TNFSeParamsResponse& p) override {
    r.ArquivoEnvio = "<" + p.TagEnvio + p.NameSpace + "><LoteRps" + p.IdAttr + p.Versao +
                     "><NumeroLote>" + r.NumeroLote +
                     "</NumeroLote><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                     "<QuantidadeRps>50</QuantidadeRps><ListaRps>" +
                     p.Xml + "</ListaRps></LoteRps></" + p.TagEnvio + ">";
  }
  void TratarRetornoEmitir(nfse::TNFSeEmiteResponse& r) override {
    r.Protocolo = nfse::ObterConteudoTag(r.ArquivoRetorno, "Protocolo", false, true);
  }
};

const std::string kResposta =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<RecepcionarLoteRpsResponse><EnviarLoteRpsResposta><NumeroLote>1</NumeroLote>"
    "<Protocolo>PROT-1</Protocolo></EnviarLoteRpsResposta></RecepcionarLoteRpsResponse>"
    "</soap:Body></soap:Envelope>";

void BM_EmiteLote50Rps(benchmark::State& state) {
  qvtest::TTlsPeer peer([](const qvtest::TPeerRequest&) {
    qvtest::TPeerResponse r;
    r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    r.Body = kResposta;
    return r;
  });
  peer.Start();
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini, "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=WebISS\r\n"
                         "Versao=2.02\r\nHomRecepcionar=" + peer.Url("/ws") + "\r\n");
  nfse::TRUViNFSeX nfse;
  nfse::TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Geral().SetSalvar(false);
  c.Geral().SetConsultaLoteAposEnvio(false);
  c.WebServices().SetSalvar(false);
  c.Arquivos().SetSalvar(false);
  c.Arquivos().SetPathSalvar(pasta.File("salvar"));
  c.Certificados().SetDadosPFX(bench::PfxDoBench(kSenha));
  c.Certificados().SetSenha(kSenha);
  nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
  c.Arquivos().SetIniServicos(ini);
  nfse.Provedores().Registrar("TRUViNFSeProviderWebISS202",
                              nfse::TRUViNFSeXProvider::Criar<TProvedor>);
  nfse.LerCidades();
  c.Geral().SetCodigoMunicipio(3106200);
  for (int i = 1; i <= kNotas; ++i) nfse.NotasFiscais().New().NFSe() = bench::NotaRps(i);
  for (auto _ : state) {
    nfse.Emitir("1", nfse::meLoteAssincrono, false);
    const nfse::TNFSeEmiteResponse& r = nfse.WebService().Emite;
    if (!r.Sucesso || r.Protocolo != "PROT-1")
      throw std::runtime_error("the batch was not accepted: " +
                               (r.Erros.Count() > 0 ? r.Erros.Items(0).Descricao : ""));
  }
}
BENCHMARK(BM_EmiteLote50Rps)->Unit(benchmark::kMillisecond);

void BM_51AssinaturasRSA2048SHA1(benchmark::State& state) {
  bench::AssinaturaRSANua(state, kSenha, [](std::string& a) { benchmark::DoNotOptimize(a); },
                          kNotas + 1);
}
BENCHMARK(BM_51AssinaturasRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace
