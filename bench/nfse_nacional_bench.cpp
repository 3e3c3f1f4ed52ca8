// One emission body of the national NFS-e layout: the note's DPS written, made UTF-8 and one
// line, signed on infDPS, gzipped and Base64-encoded into its JSON member, as the national
// provider prepares it before sending. Next to it the floor: one bare RSA-2048 SHA-1
// signature of a SignedInfo's size with the same key. And a national DPS loaded into the
// note list (BM_CarregarDPS) next to the bare libxml2 parse of the same bytes
// (BM_ParseNuDPS). scripts/bench holds the limits.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/bench_parse.h"
#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"

namespace {

constexpr const char* kSenha = "senha123";

nfse::TNFSe Nota() {
  nfse::TNFSe n;
  n.IdentificacaoRps.Numero = "1";
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissaoRps = rtl::EncodeDateTime(2025, 1, 15, 10, 30, 0, 0);
  n.Competencia = rtl::EncodeDate(2025, 1, 15);
  n.verAplic = "Quorvantix-1";
  n.cLocEmi = "3550308";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
  n.Prestador.Endereco.UF = "SP";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "45997418000153";
  n.Tomador.RazaoSocial = "Tomadora de Servicos Ltda";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.CEP = "01310100";
  n.Tomador.Endereco.Endereco = "Avenida Paulista";
  n.Tomador.Endereco.Numero = "1000";
  n.Tomador.Endereco.Bairro = "Bela Vista";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ItemListaServico = "010101";
  n.Servico.Discriminacao = "Desenvolvimento de sistema sob encomenda";
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.Valores.totTrib.vTotTribFed = 120.5;
  n.Servico.Valores.totTrib.vTotTribMun = 75;
  return n;
}

class TPasta {
public:
  TPasta() {
    char modelo[] = "/tmp/qv-bench-nacional-XXXXXX";
    if (mkdtemp(modelo) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = modelo;
  }
  ~TPasta() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// The component on the national provider for São Paulo, with the bench certificate.
class TComponenteNacional {
public:
  TComponenteNacional() {
    const std::string ini = pasta_.Path() + "/servicos.ini";
    rtl::WriteFileBytes(ini, "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=PadraoNacional\r\n"
                             "Versao=1.00\r\n[PadraoNacional]\r\nVersao=1.00\r\n"
                             "ProRecepcionar=https://127.0.0.1:1/api\r\n");
    nfse::TConfiguracoesNFSe& c = nfse_.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.Geral().SetSalvar(false);
    c.Arquivos().SetSalvar(false);
    c.Arquivos().SetPathSalvar(pasta_.Path());
    c.Certificados().SetDadosPFX(bench::PfxDoBench(kSenha));
    c.Certificados().SetSenha(kSenha);
    c.Arquivos().SetIniServicos(ini);
    nfse_.LerCidades();
    c.Geral().SetCodigoMunicipio(3550308);
    provedor_ = dynamic_cast<nfse::TRUViNFSeProviderPadraoNacional*>(nfse_.Provider());
    if (provedor_ == nullptr) throw std::runtime_error("the national provider was not made");
  }
  nfse::TRUViNFSeX& NFSe() { return nfse_; }
  nfse::TRUViNFSeProviderPadraoNacional& Provedor() { return *provedor_; }

private:
  TPasta pasta_;
  nfse::TRUViNFSeX nfse_;
  nfse::TRUViNFSeProviderPadraoNacional* provedor_ = nullptr;
};

void BM_CorpoEmissaoNacional(benchmark::State& state) {
  TComponenteNacional componente;
  nfse::TRUViNFSeX& nfse = componente.NFSe();
  nfse::TRUViNFSeProviderPadraoNacional* provedor = &componente.Provedor();
  nfse::TNFSe nota = Nota();
  for (auto _ : state) {
    std::string xml, alertas;
    provedor->GerarXml(nota, xml, alertas);
    xml = nfse.SSL().Assinar(nfse::ConverterXMLParaUTF8(xml), "DPS", "infDPS", "", "", "", "Id", "");
    benchmark::DoNotOptimize(provedor->TratarMsgEnvio(xml, nfse::tmGerar));
  }
}
BENCHMARK(BM_CorpoEmissaoNacional)->Unit(benchmark::kMicrosecond);
void BM_AssinaturaRSA2048SHA1(benchmark::State& state) {
  bench::AssinaturaRSANua(state, kSenha, [](std::string& a) { benchmark::DoNotOptimize(a); });
}
BENCHMARK(BM_AssinaturaRSA2048SHA1)->Unit(benchmark::kMicrosecond);

// A national DPS of layout 1.01 (regular regime, a national taker, IBS/CBS; pretty-printed)
// loaded into the note list as a DPS the ERP hands over is loaded (read, without writing its
// RPS again), next to the bare libxml2 parse of the same bytes.
const std::string& DPS() {
  static const std::string texto = rtl::ReadFileBytes(
      std::string(QV_SOURCE_DIR) + "/tests/fixtures/nfse/nacional/dps_101_regular.xml");
  return texto;
}

void BM_ParseNuDPS(benchmark::State& state) {
  const std::string& xml = DPS();
  for (auto _ : state) bench::ParseNu(xml);
}
BENCHMARK(BM_ParseNuDPS)->Unit(benchmark::kMicrosecond);

void BM_CarregarDPS(benchmark::State& state) {
  TComponenteNacional componente;
  nfse::TNotasFiscais& notas = componente.NFSe().NotasFiscais();
  const std::string& xml = DPS();
  notas.LoadFromString(xml, false);
  if (notas.Count() != 1 || notas.Items(0).NFSe().IdentificacaoRps.Numero != "101") {
    state.SkipWithError("the DPS did not read");
    return;
  }
  for (auto _ : state) {
    notas.Clear();
    benchmark::DoNotOptimize(notas.LoadFromString(xml, false));
  }
}
BENCHMARK(BM_CarregarDPS)->Unit(benchmark::kMicrosecond);

}  // namespace
