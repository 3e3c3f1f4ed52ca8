// One emission body of the national NFS-e layout: the note's DPS written, made UTF-8 and one
// line, signed on infDPS, gzipped and Base64-encoded into its JSON member, as the national
// provider prepares it before sending. Next to it the floor: one bare RSA-2048 SHA-1
// signature of a SignedInfo's size with the same key. scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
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

void BM_CorpoEmissaoNacional(benchmark::State& state) {
  TPasta pasta;
  const std::string ini = pasta.Path() + "/servicos.ini";
  rtl::WriteFileBytes(ini, "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=PadraoNacional\r\n"
                           "Versao=1.00\r\n[PadraoNacional]\r\nVersao=1.00\r\n"
                           "ProRecepcionar=https://127.0.0.1:1/api\r\n");
  nfse::TRUViNFSeX nfse;
  nfse::TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Geral().SetSalvar(false);
  c.Arquivos().SetSalvar(false);
  c.Arquivos().SetPathSalvar(pasta.Path());
  c.Certificados().SetDadosPFX(bench::PfxDoBench(kSenha));
  c.Certificados().SetSenha(kSenha);
  c.Arquivos().SetIniServicos(ini);
  nfse.LerCidades();
  c.Geral().SetCodigoMunicipio(3550308);
  auto* provedor = dynamic_cast<nfse::TRUViNFSeProviderPadraoNacional*>(nfse.Provider());
  if (provedor == nullptr) throw std::runtime_error("the national provider was not made");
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

}  // namespace
