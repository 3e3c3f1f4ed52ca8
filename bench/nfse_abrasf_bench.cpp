// An ABRASF 2.04 RPS of ten service items written by the provider base (its items carried in
// the JSON description) and read back into a fresh note, next to one bare RSA-2048 SHA-1
// signature with the same key as the pipeline's (each RPS is signed before it is sent).
// vezes_assinatura is the write and read over that floor; scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"
#include "platform/rtl/datetime.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr const char* kSenha = "senha123";

class TProvedorBench : public nfse::TRUViNFSeXProvider {
public:
  using TRUViNFSeXProvider::TRUViNFSeXProvider;
  void AlteraVersao(nfse::TVersaoNFSe) override {}
  bool SuportaVersao(nfse::TVersaoNFSe) override { return true; }
  std::unique_ptr<nfse::TNFSeWClass> CriarGravadorXml(nfse::TNFSe& n) override {
    auto w = nfse::TNFSeWClass::Criar<nfse::TNFSeW_ABRASFv2>(*this);
    w->SetNFSe(n);
    w->TagTomador = "TomadorServico";
    return w;
  }
  std::unique_ptr<nfse::TNFSeRClass> CriarLeitorXml(nfse::TNFSe& n) override {
    auto r = nfse::TNFSeRClass::Criar<nfse::TNFSeR_ABRASFv2>(*this);
    r->SetNFSe(n);
    return r;
  }
};

// A 2.04 RPS of a Belo Horizonte company: ten maintenance services at 5 %, a company taker
// with address and contact, an intermediary, civil-construction data.
nfse::TNFSe Nota() {
  nfse::TNFSe n;
  n.IdentificacaoRps.Numero = "1520";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Tipo = nfse::trRPS;
  n.DataEmissao = rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0);
  n.DataEmissaoRps = n.DataEmissao;
  n.Competencia = rtl::EncodeDate(2024, 3, 1);
  n.OptanteSimplesNacional = nfse::snNao;
  n.IncentivadorCultural = nfse::snNao;
  n.Servico.ItemListaServico = "14.01";
  n.Servico.CodigoCnae = "3314710";
  n.Servico.CodigoTributacaoMunicipio = "140100188";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.MunicipioIncidencia = 3106200;
  n.Servico.ExigibilidadeISS = nfse::exiExigivel;
  double total = 0;
  for (int i = 1; i <= 10; ++i) {
    nfse::TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = "Manutenção preventiva de compressor, visita " + std::to_string(i);
    it.ItemListaServico = "14.01";
    it.Quantidade = 2;
    it.ValorUnitario = 150.25;
    it.ValorTotal = it.Quantidade * it.ValorUnitario;
    it.BaseCalculo = it.ValorTotal;
    it.Aliquota = 5;
    it.ValorISS = it.BaseCalculo * 0.05;
    total += it.ValorTotal;
  }
  nfse::TValores& v = n.Servico.Valores;
  v.ValorServicos = total;
  v.BaseCalculo = total;
  v.Aliquota = 5;
  v.ValorIss = total * 0.05;
  v.ValorPis = 19.53;
  v.ValorCofins = 90.15;
  v.IssRetido = nfse::stNormal;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
  nfse::TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "34028316000103";
  t.IdentificacaoTomador.InscricaoMunicipal = "7654321";
  t.RazaoSocial = "Cliente Exemplo Indústria e Comércio Ltda";
  t.Endereco.Endereco = "Avenida Paulista";
  t.Endereco.Numero = "1000";
  t.Endereco.Complemento = "Sala 1";
  t.Endereco.Bairro = "Bela Vista";
  t.Endereco.CodigoMunicipio = "3550308";
  t.Endereco.UF = "SP";
  t.Endereco.CEP = "01310100";
  t.Contato.Telefone = "1130000000";
  t.Contato.Email = "fiscal@cliente.exemplo";
  n.Intermediario.RazaoSocial = "Intermediadora Exemplo";
  n.Intermediario.Identificacao.CpfCnpj = "39053344705";
  n.Intermediario.CodigoMunicipio = "3106200";
  n.ConstrucaoCivil.CodigoObra = "OBRA-1";
  n.ConstrucaoCivil.Art = "ART-9";
  return n;
}

struct TAmbiente {
  TAmbiente() : provedor(&nfse) {
    nfse.Configuracoes().Geral().SetFormatoDiscriminacao(nfse::fdJson);
    provedor.DefinirConfiguracao();
  }
  nfse::TRUViNFSeX nfse;
  TProvedorBench provedor;
};

double EscreverELer(TAmbiente& a, const nfse::TNFSe& modelo) {
  const auto inicio = Relogio::now();
  nfse::TNFSe n = modelo;
  std::string xml, alertas, tratado;
  a.provedor.GerarXml(n, xml, alertas);
  nfse::TNFSe lida;
  nfse::TtpXML tipo = nfse::txmlRPS;
  a.provedor.LerXML(xml, lida, tipo, tratado);
  if (lida.Servico.ItemServico.Count() != 10)
    throw std::runtime_error("the RPS read back has not the ten items");
  benchmark::DoNotOptimize(lida);
  return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

// One bare RSA signature with the bench key (OpenSSL alone), timed.
double Assinar(const bench::TChave& chave, const std::string& dados) {
  const auto inicio = Relogio::now();
  std::string assinatura = chave.Assinar(dados);
  benchmark::DoNotOptimize(assinatura);
  return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

void BM_EscreverLerRps10Itens(benchmark::State& state) {
  TAmbiente a;
  const nfse::TNFSe modelo = Nota();
  const bench::TChave chave(bench::PfxDoBench(kSenha), kSenha);
  const std::string dados(560, 'x');  // the size of a canonical SignedInfo
  double escrita = 0, assinatura = 0;
  for (auto _ : state) {
    const double t = EscreverELer(a, modelo);
    state.SetIterationTime(t);
    escrita += t;
    state.PauseTiming();
    assinatura += Assinar(chave, dados);
    state.ResumeTiming();
  }
  state.counters["vezes_assinatura"] = assinatura > 0 ? escrita / assinatura : 0;
}
BENCHMARK(BM_EscreverLerRps10Itens)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AssinaturaRSA2048SHA1(benchmark::State& state) {
  const bench::TChave chave(bench::PfxDoBench(kSenha), kSenha);
  const std::string dados(560, 'x');
  for (auto _ : state) state.SetIterationTime(Assinar(chave, dados));
}
BENCHMARK(BM_AssinaturaRSA2048SHA1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
