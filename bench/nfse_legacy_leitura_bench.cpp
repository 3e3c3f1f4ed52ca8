// Answers of 50 notes of the older NFS-e component (a lote query with 50 CompNfse of the
// national model 2.02; an ISSDSF ConsultaNFSe of 50 notes of 10 items), each note cut out and
// read into a fresh TNFSe by a fresh TNFSeR as the reader of returned lists does, next to one
// bare libxml2 parse of the same answer, the floor of any reading of it.
#include <benchmark/benchmark.h>

#include <libxml/parser.h>

#include <string>

#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/model/nfse.h"

namespace {

// One NFS-e as a municipality of the family returns it (values, provider, issuing body,
// declaration with RPS, service, parties and construction work).
std::string Nota(int numero) {
  const std::string n = std::to_string(numero);
  return "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"nfse" + n + "\"><Numero>" + n +
         "</Numero><CodigoVerificacao>XY98ZW76</CodigoVerificacao><DataEmissao>"
         "2020-06-02T09:15:00</DataEmissao><OutrasInformacoes>Emitida a partir do RPS " + n +
         " &amp; seguintes</OutrasInformacoes><ValoresNfse><BaseCalculo>1000.00</BaseCalculo>"
         "<Aliquota>5.00</Aliquota><ValorIss>50.00</ValorIss><ValorLiquidoNfse>1000.00"
         "</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador><CpfCnpj>"
         "<Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>1234</InscricaoMunicipal>"
         "</IdentificacaoPrestador><RazaoSocial>PRESTADOR EXEMPLO LTDA</RazaoSocial><NomeFantasia>"
         "EXEMPLO</NomeFantasia><Endereco><Endereco>Rua 10</Endereco><Numero>200</Numero><Bairro>"
         "Setor Central</Bairro><CodigoMunicipio>5208707</CodigoMunicipio><Uf>GO</Uf><Cep>74000000"
         "</Cep></Endereco><Contato><Telefone>6233334444</Telefone><Email>prestador@example.com"
         "</Email></Contato></PrestadorServico><OrgaoGerador><CodigoMunicipio>5208707"
         "</CodigoMunicipio><Uf>GO</Uf></OrgaoGerador><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico Id=\"rps" + n + "A\"><Rps Id=\"r" + n + "A\">"
         "<IdentificacaoRps><Numero>" + n + "</Numero><Serie>A</Serie><Tipo>1</Tipo>"
         "</IdentificacaoRps><DataEmissao>2020-05-31</DataEmissao><Status>1</Status></Rps>"
         "<Competencia>2020-05-31</Competencia><Servico><Valores><ValorServicos>1000.00"
         "</ValorServicos><ValorIss>50.00</ValorIss><Aliquota>5.00</Aliquota></Valores><IssRetido>1"
         "</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao><ItemListaServico>07.02"
         "</ItemListaServico><CodigoTributacaoMunicipio>070201</CodigoTributacaoMunicipio>"
         "<Discriminacao>Reforma da fachada &amp; pintura</Discriminacao><CodigoMunicipio>5208707"
         "</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS><MunicipioIncidencia>5208707"
         "</MunicipioIncidencia></Servico><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
         "<InscricaoMunicipal>1234</InscricaoMunicipal></Prestador><Tomador><IdentificacaoTomador>"
         "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>5678"
         "</InscricaoMunicipal></IdentificacaoTomador><RazaoSocial>TOMADOR EXEMPLO LTDA"
         "</RazaoSocial><Endereco><Endereco>Av. Goias</Endereco><Numero>50</Numero><Bairro>Centro"
         "</Bairro><CodigoMunicipio>5208707</CodigoMunicipio><Uf>GO</Uf><Cep>74005010</Cep>"
         "</Endereco><Contato><Email>tomador@example.com</Email></Contato></Tomador>"
         "<ConstrucaoCivil><CodigoObra>OB-1</CodigoObra><Art>ART-9</Art></ConstrucaoCivil>"
         "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
         "</CompNfse>";
}

const std::string& Resposta() {
  static const std::string resposta = [] {
    std::string r = "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                    "<ListaNfse>";
    for (int i = 1; i <= 50; ++i) r += Nota(i);
    return r + "</ListaNfse></ConsultarLoteRpsResposta>";
  }();
  return resposta;
}

void BM_LerResposta50CompNfse(benchmark::State& state) {
  const std::string& resposta = Resposta();
  const std::string abre = "<CompNfse>", fecha = "</CompNfse>";
  for (auto _ : state) {
    int lidas = 0;
    for (std::size_t p = resposta.find(abre); p != std::string::npos;
         p = resposta.find(abre, p + 1)) {
      const std::size_t fim = resposta.find(fecha, p) + fecha.size();
      nfse_legacy::TNFSe nfse;
      nfse_legacy::TNFSeR leitor(nfse);
      leitor.Provedor = nfse_legacy::proGoiania;
      leitor.Leitor().SetArquivo(resposta.substr(p, fim - p));
      lidas += leitor.LerXml() ? 1 : 0;
      benchmark::DoNotOptimize(nfse.Servico.Valores.ValorIssRetido);
    }
    if (lidas != 50) state.SkipWithError("notes not read");
  }
}
BENCHMARK(BM_LerResposta50CompNfse)->Unit(benchmark::kMillisecond);

void BM_ParseLibxml2DaResposta(benchmark::State& state) {
  const std::string& resposta = Resposta();
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(resposta.data(), static_cast<int>(resposta.size()), nullptr,
                                  "UTF-8", XML_PARSE_NONET);
    if (doc == nullptr) {
      state.SkipWithError("answer not parsed");
      break;
    }
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
}
BENCHMARK(BM_ParseLibxml2DaResposta)->Unit(benchmark::kMillisecond);

// One ISSDSF note of ten items as the municipality's ConsultaNFSe answer lists it.
std::string NotaDsf(int numero) {
  const std::string n = std::to_string(numero);
  std::string nota =
      "<Nota><NumeroNota>" + n + "</NumeroNota><DataProcessamento>2024-03-16T08:00:00"
      "</DataProcessamento><NumeroLote>77</NumeroLote><CodigoVerificacao>AB12CD34"
      "</CodigoVerificacao><Assinatura>4fa3dea760c109fbf1036323c9274441739329b4</Assinatura>"
      "<InscricaoMunicipalPrestador>12345</InscricaoMunicipalPrestador><RazaoSocialPrestador>"
      "PRESTADOR &amp; FILHOS</RazaoSocialPrestador><TipoRPS>RPS</TipoRPS><SerieRPS>NF"
      "</SerieRPS><NumeroRPS>" + n + "</NumeroRPS><DataEmissaoRPS>2024-03-15T10:30:00"
      "</DataEmissaoRPS><SituacaoRPS>N</SituacaoRPS><SeriePrestacao>99</SeriePrestacao>"
      "<InscricaoMunicipalTomador>0000000</InscricaoMunicipalTomador><CPFCNPJTomador>"
      "12345678000195</CPFCNPJTomador><RazaoSocialTomador>TOMADOR EXEMPLO LTDA"
      "</RazaoSocialTomador><TipoLogradouroTomador>Rua</TipoLogradouroTomador>"
      "<LogradouroTomador>DAS FLORES</LogradouroTomador><NumeroEnderecoTomador>100"
      "</NumeroEnderecoTomador><TipoBairroTomador>Bairro</TipoBairroTomador><BairroTomador>"
      "CENTRO</BairroTomador><CidadeTomador>6291</CidadeTomador><CEPTomador>13010000"
      "</CEPTomador><EmailTomador>tomador@example.com</EmailTomador><CodigoAtividade>6201501"
      "</CodigoAtividade><AliquotaAtividade>5.0000</AliquotaAtividade><TipoRecolhimento>A"
      "</TipoRecolhimento><MunicipioPrestacao>6291</MunicipioPrestacao><Operacao>A</Operacao>"
      "<Tributacao>T</Tributacao><ValorPIS>0.00</ValorPIS><ValorCOFINS>0.00</ValorCOFINS>"
      "<ValorINSS>0.00</ValorINSS><ValorIR>0.00</ValorIR><ValorCSLL>0.00</ValorCSLL>"
      "<DescricaoRPS>Desenvolvimento &amp; suporte</DescricaoRPS><DDDPrestador>19"
      "</DDDPrestador><TelefonePrestador>32323232</TelefonePrestador><DDDTomador>11"
      "</DDDTomador><TelefoneTomador>987654321</TelefoneTomador><Deducoes/><Itens>";
  for (int i = 1; i <= 10; ++i)
    nota += "<Item><DiscriminacaoServico>Servico " + std::to_string(i) +
            " &lt;mensal&gt;</DiscriminacaoServico><Quantidade>2</Quantidade><ValorUnitario>"
            "50.0000</ValorUnitario><ValorTotal>100.00</ValorTotal><Tributavel>S</Tributavel>"
            "</Item>";
  return nota + "</Itens></Nota>";
}

const std::string& RespostaDsf() {
  static const std::string resposta = [] {
    std::string r = "<ns1:RetornoConsulta xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\">"
                    "<Cabecalho><CodCidade>6291</CodCidade><Sucesso>true</Sucesso></Cabecalho>"
                    "<Alertas/><Erros/><NotasConsultadas>";
    for (int i = 1; i <= 50; ++i) r += NotaDsf(i);
    return r + "</NotasConsultadas></ns1:RetornoConsulta>";
  }();
  return resposta;
}

void BM_LerConsultaIssDSF50Notas10Itens(benchmark::State& state) {
  const std::string& resposta = RespostaDsf();
  const std::string abre = "<Nota>", fecha = "</Nota>";
  for (auto _ : state) {
    int lidas = 0;
    for (std::size_t p = resposta.find(abre); p != std::string::npos;
         p = resposta.find(abre, p + 1)) {
      const std::size_t fim = resposta.find(fecha, p) + fecha.size();
      nfse_legacy::TNFSe nfse;
      nfse_legacy::TNFSeR leitor(nfse);
      leitor.Provedor = nfse_legacy::proIssDSF;
      leitor.Leitor().SetArquivo(resposta.substr(p, fim - p));
      lidas += leitor.LerXml() && nfse.Servico.ItemServico.Count() == 10 ? 1 : 0;
      benchmark::DoNotOptimize(nfse.Servico.Valores.ValorServicos);
    }
    if (lidas != 50) state.SkipWithError("notes not read");
  }
}
BENCHMARK(BM_LerConsultaIssDSF50Notas10Itens)->Unit(benchmark::kMillisecond);

void BM_ParseLibxml2DaConsultaIssDSF(benchmark::State& state) {
  const std::string& resposta = RespostaDsf();
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(resposta.data(), static_cast<int>(resposta.size()), nullptr,
                                  "UTF-8", XML_PARSE_NONET);
    if (doc == nullptr) {
      state.SkipWithError("answer not parsed");
      break;
    }
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
}
BENCHMARK(BM_ParseLibxml2DaConsultaIssDSF)->Unit(benchmark::kMillisecond);

}  // namespace
