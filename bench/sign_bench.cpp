// Signing an NF-e: a 10-item NF-e-like document built on the XML document layer and signed
// through the SSL facade, next to one bare RSA-2048 SHA-1 signature with the same key (the
// floor of any XML signature). scripts/bench holds the limit between the two.
//
// The key is the benchmarks' PFX (bench_pfx.h).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/xml_document.h"

namespace {

constexpr const char* kSenha = "senha123";

void Configurar(dfe::TDFeSSL& ssl) { bench::ConfigurarSSL(ssl, kSenha); }

void Campo(dfe::TRUViXmlNode* pai, const char* nome, const std::string& valor) {
  pai->AddChild(nome)->SetContent(valor);
}

// An NF-e of ten items with the groups and field sizes of a real one.
std::string MontarNFe() {
  dfe::TRUViXmlDocument doc("NFe", "http://www.portalfiscal.inf.br/nfe");
  doc.SetSaveOptions(dfe::xsoAsXml);
  dfe::TRUViXmlNode* inf = doc.Root()->AddChild("infNFe");
  inf->SetAttribute("Id", "NFe35240112345678000195550010000000011000000019");
  inf->SetAttribute("versao", "4.00");
  dfe::TRUViXmlNode* ide = inf->AddChild("ide");
  Campo(ide, "cUF", "35");
  Campo(ide, "cNF", "00000001");
  Campo(ide, "natOp", "Venda de mercadoria adquirida de terceiros");
  Campo(ide, "mod", "55");
  Campo(ide, "serie", "1");
  Campo(ide, "nNF", "1");
  Campo(ide, "dhEmi", "2024-01-15T10:30:00-03:00");
  Campo(ide, "tpNF", "1");
  Campo(ide, "cMunFG", "3550308");
  dfe::TRUViXmlNode* emit = inf->AddChild("emit");
  Campo(emit, "CNPJ", "12345678000195");
  Campo(emit, "xNome", "Comércio de Alimentos São João Ltda");
  dfe::TRUViXmlNode* ender = emit->AddChild("enderEmit");
  Campo(ender, "xLgr", "Avenida Paulista");
  Campo(ender, "nro", "1000");
  Campo(ender, "xBairro", "Bela Vista");
  Campo(ender, "cMun", "3550308");
  Campo(ender, "xMun", "São Paulo");
  Campo(ender, "UF", "SP");
  Campo(emit, "IE", "111222333444");
  Campo(emit, "CRT", "3");
  for (int i = 1; i <= 10; ++i) {
    dfe::TRUViXmlNode* det = inf->AddChild("det");
    det->SetAttribute("nItem", std::to_string(i));
    dfe::TRUViXmlNode* prod = det->AddChild("prod");
    Campo(prod, "cProd", "PRD" + std::to_string(1000 + i));
    Campo(prod, "cEAN", "SEM GTIN");
    Campo(prod, "xProd", "Café torrado e moído, pacote de 500 g, item " + std::to_string(i));
    Campo(prod, "NCM", "09012100");
    Campo(prod, "CFOP", "5102");
    Campo(prod, "uCom", "UN");
    Campo(prod, "qCom", "2.0000");
    Campo(prod, "vUnCom", "15.9000000000");
    Campo(prod, "vProd", "31.80");
    Campo(prod, "indTot", "1");
    dfe::TRUViXmlNode* icms = det->AddChild("imposto")->AddChild("ICMS")->AddChild("ICMS00");
    Campo(icms, "orig", "0");
    Campo(icms, "CST", "00");
    Campo(icms, "vBC", "31.80");
    Campo(icms, "pICMS", "18.0000");
    Campo(icms, "vICMS", "5.72");
  }
  dfe::TRUViXmlNode* tot = inf->AddChild("total")->AddChild("ICMSTot");
  Campo(tot, "vBC", "318.00");
  Campo(tot, "vICMS", "57.20");
  Campo(tot, "vProd", "318.00");
  Campo(tot, "vNF", "318.00");
  return doc.Xml();
}

void BM_AssinarNFe10Itens(benchmark::State& state) {
  dfe::TDFeSSL ssl;
  Configurar(ssl);
  for (auto _ : state) {
    std::string assinado = ssl.Assinar(MontarNFe(), "NFe", "infNFe");
    benchmark::DoNotOptimize(assinado);
  }
}
BENCHMARK(BM_AssinarNFe10Itens)->Unit(benchmark::kMillisecond);

void BM_AssinaturaRSA2048SHA1(benchmark::State& state) {
  dfe::TDFeSSL ssl;
  Configurar(ssl);
  // The size of an NF-e's canonical SignedInfo.
  const std::string dados(560, 'x');
  for (auto _ : state) {
    std::string assinatura = ssl.CalcHash(dados, dfe::dgstSHA1, dfe::outBinary, true);
    benchmark::DoNotOptimize(assinatura);
  }
}
BENCHMARK(BM_AssinaturaRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
