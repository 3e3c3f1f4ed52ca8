// Reading an authorised NF-e (nfeProc with its protocol) of 10 and of 100 items into the
// model. items_per_second is notes per second; vezes_parse is the read's time over that of
// a bare parse of the same bytes by the core's document layer (the floor of any read),
// timed after the loop. scripts/bench holds the limit of the 10-item read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/datetime.h"

namespace {

using Relogio = std::chrono::steady_clock;

// A signed and authorised note of `itens` items with the groups of an ordinary sale.
std::string NotaAutorizada(int itens) {
  nfe::TNFe n;
  n.infNFe.Versao = 4.00;
  nfe::TIde& ide = n.Ide;
  ide.cUF = 35;
  ide.cNF = 12345678;
  ide.natOp = "VENDA DE MERCADORIA";
  ide.modelo = 55;
  ide.serie = 1;
  ide.nNF = 1234;
  ide.dEmi = rtl::EncodeDateTime(2024, 5, 10, 10, 30, 0, 0);
  ide.dSaiEnt = ide.dEmi;
  ide.tpNF = dfe::tnSaida;
  ide.cMunFG = 3550308;
  ide.tpImp = dfe::tiRetrato;
  ide.tpAmb = dfe::taProducao;
  ide.indPres = nfe::pcPresencial;
  ide.verProc = "QV 1.0";
  n.Emit.CNPJCPF = "11222333000181";
  n.Emit.xNome = "EMPRESA DE TESTES LTDA";
  n.Emit.IE = "110042490114";
  nfe::TenderEmit& ee = n.Emit.EnderEmit;
  ee.xLgr = "RUA DAS FLORES";
  ee.nro = "100";
  ee.xBairro = "CENTRO";
  ee.cMun = 3550308;
  ee.xMun = "SAO PAULO";
  ee.UF = "SP";
  ee.CEP = 1001000;
  n.Dest.CNPJCPF = "11444777000161";
  n.Dest.xNome = "CLIENTE DE TESTES SA";
  n.Dest.IE = "110042490114";
  static_cast<nfe::TEndereco&>(n.Dest.EnderDest) = ee;
  rtl::Currency total;
  for (int i = 1; i <= itens; ++i) {
    nfe::TDetCollectionItem& d = n.Det.New();
    nfe::TProd& p = d.Prod;
    p.nItem = i;
    p.cProd = "P" + std::to_string(1000 + i);
    p.cEAN = "SEM GTIN";
    p.xProd = "PRODUTO DE TESTE NUMERO " + std::to_string(i);
    p.NCM = "61091000";
    p.CFOP = "5102";
    p.uCom = "UN";
    p.qCom = 2;
    p.vUnCom = 10.5;
    p.vProd = 21;
    p.cEANTrib = "SEM GTIN";
    p.uTrib = "UN";
    p.qTrib = 2;
    p.vUnTrib = 10.5;
    nfe::TICMS& icms = d.Imposto.ICMS;
    icms.CST = dfe::cst00;
    icms.modBC = nfe::dbiValorOperacao;
    icms.vBC = 21;
    icms.pICMS = 18;
    icms.vICMS = 3.78;
    d.Imposto.PIS.vBC = 21;
    d.Imposto.PIS.pPIS = 1.65;
    d.Imposto.PIS.vPIS = 0.35;
    d.Imposto.COFINS.vBC = 21;
    d.Imposto.COFINS.pCOFINS = 7.6;
    d.Imposto.COFINS.vCOFINS = 1.6;
    total += p.vProd;
  }
  n.Total.ICMSTot.vProd = total;
  n.Total.ICMSTot.vNF = total;
  n.Transp.modFrete = nfe::mfSemFrete;
  nfe::TpagCollectionItem& pag = n.pag.New();
  pag.tPag = nfe::fpDinheiro;
  pag.vPag = total;
  n.InfAdic.infCpl = "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL";
  n.signature.DigestValue = "q5XN0u1JH0Yl3h0ePbKyyKt2JpE=";
  n.signature.SignatureValue = std::string(344, 'A');
  n.signature.X509Certificate = std::string(2000, 'B');
  n.procNFe.verAplic = "SP_NFE_PL009_V4";
  n.procNFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 10, 31, 5, 0);
  n.procNFe.nProt = "135240000000001";
  n.procNFe.digVal = n.signature.DigestValue;
  n.procNFe.cStat = 100;
  n.procNFe.xMotivo = "Autorizado o uso da NF-e";
  nfe::TNFeXmlWriter w(n);
  w.GerarXml();
  return w.Document().Xml();
}

void Ler(benchmark::State& state, int itens) {
  const std::string xml = NotaAutorizada(itens);
  Relogio::duration leitura{};
  for (auto _ : state) {
    const Relogio::time_point inicio = Relogio::now();
    nfe::TNFe nota;
    nfe::TNFeXmlReader leitor(&nota);
    leitor.SetArquivo(xml);
    benchmark::DoNotOptimize(leitor.LerXml());
    leitura += Relogio::now() - inicio;
  }
  // The bare parse of the same bytes, as many times (bounded), after the timed loop.
  const int vezes = static_cast<int>(std::min<benchmark::IterationCount>(state.iterations(), 500));
  const Relogio::time_point inicio = Relogio::now();
  for (int i = 0; i < vezes; ++i) {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(xml);
    benchmark::DoNotOptimize(doc.Root());
  }
  const double parse = std::chrono::duration<double>(Relogio::now() - inicio).count() / vezes;
  const double leu = std::chrono::duration<double>(leitura).count() /
                     static_cast<double>(state.iterations());
  state.counters["vezes_parse"] = parse > 0 ? leu / parse : 0;
  state.SetItemsProcessed(state.iterations());
}

void BM_LerNFeProc10Itens(benchmark::State& state) { Ler(state, 10); }
void BM_LerNFeProc100Itens(benchmark::State& state) { Ler(state, 100); }

BENCHMARK(BM_LerNFeProc10Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LerNFeProc100Itens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
