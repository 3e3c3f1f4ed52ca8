// A one-RPS ABRASF lote of the older NFS-e component built and signed (the RPS signed by the
// notes list, the lote message built for the provider and signed), next to one bare
// RSA-2048 SHA-1 signature with the same key, the floor of each of the two signatures.
// The RPS text stands for the layout writer's output.
//
// The key is the test PKI's client.pfx: $QUORVANTIX_PKI/client.pfx, else the pki folder of
// the build this program sits in; without either the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_g.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "platform/rtl/files.h"

namespace {

constexpr const char* kSenha = "senha123";
constexpr const char* kRps =
    "<Rps xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><InfRps id=\"15A\">"
    "<IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
    "<DataEmissao>2024-05-10T10:30:00</DataEmissao><NaturezaOperacao>51</NaturezaOperacao>"
    "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivadorCultural>2"
    "</IncentivadorCultural><Status>1</Status><Servico><Valores><ValorServicos>1500.00"
    "</ValorServicos><IssRetido>2</IssRetido><ValorIss>75.00</ValorIss></Valores>"
    "<ItemListaServico>7.02</ItemListaServico><Discriminacao>Reforma da fachada</Discriminacao>"
    "<CodigoMunicipio>3106200</CodigoMunicipio></Servico><Prestador><Cnpj>12345678000195"
    "</Cnpj><InscricaoMunicipal>1234</InscricaoMunicipal></Prestador></InfRps></Rps>";

std::string PfxDoBench() {
  namespace fs = std::filesystem;
  std::string pasta;
  if (const char* env = std::getenv("QUORVANTIX_PKI"); env != nullptr && *env != '\0') {
    pasta = env;
  } else {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) pasta = (exe.parent_path().parent_path() / "pki").string();
  }
  const std::string arquivo = pasta + "/client.pfx";
  return !pasta.empty() && rtl::FileExists(arquivo) ? rtl::ReadFileBytes(arquivo) : "";
}

// The layout writer's place: the recorded RPS.
class TEscritorRps : public nfse_legacy::TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override {
    Gerador().SetArquivoFormatoXML(kRps);
    NFSe->InfID.ID = "15A";
    return true;
  }
};

// A component of a provider of the national model 1.00 whose RPS and lote are signed.
std::unique_ptr<nfse_legacy::TRUViNFSe> Componente(const std::string& pfx) {
  namespace fs = std::filesystem;
  auto c = std::make_unique<nfse_legacy::TRUViNFSe>();
  const fs::path pasta = fs::temp_directory_path() / ("qv-nfse-bench-" + std::to_string(getpid()));
  fs::create_directories(pasta);
  rtl::WriteFileBytes((pasta / "Cidades.ini").string(), "[3106200]\nProvedor=ABRASFv1\n");
  rtl::WriteFileBytes((pasta / "ABRASFv1.ini").string(),
                      "[Geral]\nIdentificador=id\n[Assinar]\nRPS=1\nLote=1\nURI=1\n[XML]\n"
                      "VersaoXML=1.00\n");
  nfse_legacy::TConfiguracoesNFSe& conf = c->Configuracoes();
  conf.Geral().SetPathIniCidades(pasta.string());
  conf.Geral().SetPathIniProvedor(pasta.string());
  conf.Geral().SetCodigoMunicipio(3106200);
  fs::remove_all(pasta);
  conf.Arquivos().SetSalvar(false);
  conf.Geral().SetSSLLib(dfe::libOpenSSL);
  conf.Certificados().SetDadosPFX(pfx);
  conf.Certificados().SetSenha(kSenha);
  c->SSL().CarregarCertificado();
  c->NotasFiscais().SetLayouts(
      [](nfse_legacy::TLayOutXML, nfse_legacy::TNFSeW& f) {
        return std::make_unique<TEscritorRps>(f);
      },
      {});
  return c;
}

void BM_LoteABRASFUmRpsAssinado(benchmark::State& state) {
  const std::string pfx = PfxDoBench();
  if (pfx.empty()) {
    state.SkipWithError("test PKI not found (set QUORVANTIX_PKI)");
    return;
  }
  auto c = Componente(pfx);
  for (auto _ : state) {
    nfse_legacy::TNotasFiscais& notas = c->NotasFiscais();
    notas.Clear();
    nfse_legacy::NotaFiscal& n = notas.Add();
    n.NFSe().IdentificacaoRps.Numero = "15";
    n.NFSe().IdentificacaoRps.Serie = "A";
    notas.Assinar(true);
    nfse_legacy::TNFSeG g;
    g.Provedor = nfse_legacy::proABRASFv1;
    g.Identificador = "id";
    g.NumeroLote = "7";
    g.SetCNPJ("12345678000195");
    g.IM = "1234";
    g.QtdeNotas = 1;
    const std::string& rps = n.XMLAssinado();
    g.Notas = rps.substr(rps.find("?>") + 2);
    const std::string lote =
        "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">" +
        g.Gera_DadosMsgEnviarLote() + "</EnviarLoteRpsEnvio>";
    std::string assinado = notas.AssinarLote(lote, "EnviarLoteRpsEnvio", "LoteRps", true);
    benchmark::DoNotOptimize(assinado);
  }
}
BENCHMARK(BM_LoteABRASFUmRpsAssinado)->Unit(benchmark::kMillisecond);

void BM_AssinaturaRSA2048SHA1(benchmark::State& state) {
  const std::string pfx = PfxDoBench();
  if (pfx.empty()) {
    state.SkipWithError("test PKI not found (set QUORVANTIX_PKI)");
    return;
  }
  const bench::TChave chave(pfx, kSenha);
  const std::string dados(2048, 'x');
  for (auto _ : state) {
    std::string assinatura = chave.Assinar(dados);
    benchmark::DoNotOptimize(assinatura);
  }
}
BENCHMARK(BM_AssinaturaRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace
