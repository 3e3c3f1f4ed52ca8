// What the layout tests share: a note filled in every group the ABRASF layouts write, the
// facade configured as a note of the component configures it, the providers of a family,
// the golden files (compared byte for byte, rewritten only with QV_REGRAVAR_NFSE_LEGACY=1),
// the leaves of a document for read-back comparisons, and a reader set up as the reader of
// returned lists sets it. Header-only: each test program compiles only its own _test.cpp.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_w.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "tests/support/test_support.h"

namespace nfse_legacy::teste {

inline constexpr const char* kNsV1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
inline constexpr const char* kNsV2 = "http://www.abrasf.org.br/nfse.xsd";

// What the configuration hands the writer (the provider's settings file).
struct TConfigEscrita {
  std::string Prefixo3;
  std::string Prefixo4;
  std::string Identificador;
  std::string URL;
  std::string DefTipos;
  std::string ServicoEnviar;
  std::string VersaoDados = "1.0";
  std::string QuebradeLinha = ";";
  TVersaoNFSe VersaoNFSe = ve100;
};

inline TConfigEscrita ConfigV1() {
  TConfigEscrita c;
  c.Identificador = "id";
  c.URL = kNsV1;
  c.ServicoEnviar = "servico_enviar_lote_rps_envio.xsd";
  return c;
}

inline TConfigEscrita ConfigV2() {
  TConfigEscrita c;
  c.Identificador = "Id";
  c.URL = kNsV2;
  c.ServicoEnviar = "servico_enviar_lote_rps_envio.xsd";
  c.VersaoDados = "2.02";
  return c;
}

// The facade set for the provider as NotaFiscal::GerarXML sets it; GerarXml's result.
inline bool Gerar(TNFSeW& w, TnfseProvedor provedor, const TConfigEscrita& c) {
  w.SetLayOutXML(ProvedorToLayOutXML(provedor));
  TNFSeWClass& e = w.NFSeWClass();
  e.Provedor = provedor;
  e.Prefixo3 = c.Prefixo3;
  e.Prefixo4 = c.Prefixo4;
  e.Identificador = c.Identificador;
  e.QuebradeLinha = c.QuebradeLinha;
  e.URL = c.URL;
  e.DefTipos = c.DefTipos;
  e.ServicoEnviar = c.ServicoEnviar;
  e.VersaoDados = c.VersaoDados;
  e.VersaoNFSe = c.VersaoNFSe;
  return w.GerarXml();
}

inline std::string Xml(TNFSeW& w) { return w.NFSeWClass().Gerador().ArquivoFormatoXML(); }
inline std::string Alertas(TNFSeW& w) { return w.NFSeWClass().Gerador().ListaDeAlertas().Text(); }

// A note filled in every group the ABRASF layouts write, with texts that need escaping.
inline void NotaCompleta(TNFSe& n) {
  n.IdentificacaoRps = {"12", "A", trRPS};
  n.RpsSubstituido = {"11", "A", trRPS};
  n.DataEmissao = rtl::EncodeDateTime(2024, 5, 10, 10, 30, 0, 0);
  n.NaturezaOperacao = no1;
  n.RegimeEspecialTributacao = retMicroempresaMunicipal;
  n.OptanteSimplesNacional = snNao;
  n.IncentivadorCultural = snNao;
  n.Status = srNormal;
  n.OutrasInformacoes = "Pedido 55 & Cia <urgente> \"especial\"";
  n.InformacoesComplementares = "Obra na sede";

  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  v.ValorServicos = 1000;
  v.ValorDeducoes = 10;
  v.ValorPis = rtl::Currency(6.5);
  v.ValorCofins = 30;
  v.ValorInss = 0;
  v.ValorIr = 15;
  v.ValorCsll = 10;
  v.IssRetido = stNormal;
  v.ValorIss = 50;
  v.BaseCalculo = 985;
  v.Aliquota = 5;
  v.ValorLiquidoNfse = rtl::Currency(933.5);
  v.DescontoCondicionado = 2;
  v.DescontoIncondicionado = 3;
  v.ValorTotalRecebido = 1000;
  v.ValorTotalTributos = rtl::Currency(111.5);
  s.ItemListaServico = "07.02";
  s.CodigoCnae = "4120-4/00";
  s.CodigoTributacaoMunicipio = "0702-01";
  s.Discriminacao = "Reforma da fachada; pintura & reboco <externo>";
  s.CodigoMunicipio = "3106200";
  s.CodigoPais = 1058;
  s.ExigibilidadeISS = exiExigivel;
  s.MunicipioIncidencia = 3106200;
  s.ResponsavelRetencao = rtPrestador;
  for (int i = 1; i <= 2; ++i) {
    TItemServicoCollectionItem& item = s.ItemServico.New();
    item.ItemListaServico = "07.02";
    item.Descricao = "Etapa " + std::to_string(i);
    item.Discriminacao = "Etapa " + std::to_string(i) + " da reforma";
    item.Quantidade = i;
    item.ValorUnitario = 500 / i;
    item.ValorTotal = 500;
    item.ValorServicos = 500;
    item.ValorIss = 25;
    item.Aliquota = 5;
    item.BaseCalculo = 500;
  }

  n.Prestador.Cnpj = "12.345.678/0001-95";
  n.Prestador.InscricaoMunicipal = "1234";
  n.Prestador.Token = "tok-123";
  n.Prestador.Senha = "s3nha";
  n.Prestador.FraseSecreta = "frase";
  n.Prestador.Key = "chave";
  n.Prestador.Auth = "auth";
  n.Prestador.RequestId = "req-1";
  n.PrestadorServico.RazaoSocial = "PRESTADOR EXEMPLO";
  n.PrestadorServico.Endereco.CodigoMunicipio = "3106200";
  n.PrestadorServico.Endereco.UF = "MG";

  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81";
  t.IdentificacaoTomador.InscricaoMunicipal = "5678";
  t.IdentificacaoTomador.InscricaoEstadual = "0620001";
  t.RazaoSocial = "TOMADOR EXEMPLO LTDA";
  t.Endereco.Endereco = "Rua das Flores";
  t.Endereco.Numero = "100";
  t.Endereco.Complemento = "Sala 2";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3106200";
  t.Endereco.UF = "MG";
  t.Endereco.CEP = "30110-000";
  t.Endereco.CodigoPais = 1058;
  t.Contato.Telefone = "(31) 3333-4444";
  t.Contato.Email = "tomador@example.com";

  n.IntermediarioServico.RazaoSocial = "INTERMEDIARIO LTDA";
  n.IntermediarioServico.CpfCnpj = "11.444.777/0001-61";
  n.IntermediarioServico.InscricaoMunicipal = "999";
  n.ConstrucaoCivil.CodigoObra = "OB-1";
  n.ConstrucaoCivil.Art = "ART-9";

  n.CondicaoPagamento.Condicao = cpAPrazo;
  n.CondicaoPagamento.QtdParcela = 2;
  for (int i = 1; i <= 2; ++i) {
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Condicao = cpAPrazo;
    p.Parcela = i;
    p.DataVencimento = rtl::EncodeDate(2024, 5 + i, 10);
    p.Valor = rtl::Currency(466.75);
  }
  TQuartoCollectionItem& q = n.Quartos.New();
  q.CodigoInternoQuarto = 7;
  q.QtdHospedes = 2;
  q.CheckIn = rtl::EncodeDate(2024, 5, 9);
  q.QtdDiarias = 1;
  q.ValorDiaria = 300;
}

// NotaCompleta with what the providers' own layouts write besides: the note's number and
// key, the taxation letters, the access key, phones, a carrier, an expense, the SIAFI
// municipality of Campinas (3509502, 6291) for the service and the taker.
inline void NotaPropria(TNFSe& n) {
  NotaCompleta(n);
  n.Numero = "2024123";
  n.ChaveNFSe = "43190512345678000195550010000001231000001230";
  n.SeriePrestacao = "1";
  n.DataEmissaoRps = rtl::EncodeDateTime(2024, 5, 10, 10, 30, 0, 0);
  n.TipoTributacaoRPS = ttTribforaMun;
  n.Servico.Operacao = toSemDeducao;
  n.Servico.Tributacao = ttTributavel;
  n.Servico.CodigoMunicipio = "3509502";
  n.Servico.MunicipioIncidencia = 3509502;
  n.Servico.Valores.AliquotaPis = rtl::Currency(0.65);
  n.Tomador.Endereco.CodigoMunicipio = "3509502";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.TipoLogradouro = "Rua";
  n.Tomador.Endereco.TipoBairro = "Bairro";
  n.Tomador.Contato.Telefone = "(19) 98765-4321";
  n.PrestadorServico.Contato.Telefone = "(31) 3333-4444";
  n.PrestadorServico.Contato.Email = "prestador@example.com";
  n.PrestadorServico.NomeFantasia = "EXEMPLO";
  n.PrestadorServico.Endereco.Endereco = "Av. Afonso Pena";
  n.PrestadorServico.Endereco.Numero = "1500";
  n.PrestadorServico.Endereco.Bairro = "Centro";
  n.PrestadorServico.Endereco.CEP = "30130-001";
  n.PrestadorServico.Endereco.CodigoPais = 1058;
  n.PrestadorServico.Endereco.xPais = "Brasil";
  n.Prestador.ChaveAcesso = "0123456789abcdef0123456789abcdef";
  n.Prestador.InscricaoEstadual = "0620001";
  n.Assinatura = "c2lnbmF0dXJl";
  n.TipoRecolhimento = "A";
  n.MotivoCancelamento = "Emitida por engano";
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    TItemServicoCollectionItem& item = n.Servico.ItemServico.Items(i);
    item.CodServ = "07";
    item.CodLCServ = "0702";
    item.ValorPis = rtl::Currency(3.25);
  }
  n.Transportadora.xNomeTrans = "TRANSPORTES & CIA";
  n.Transportadora.xCpfCnpjTrans = "11444777000161";
  n.Transportadora.cMunTrans = 3106200;
  n.Transportadora.cPaisTrans = 1058;
  TDespesaCollectionItem& d = n.Despesa.New();
  d.nItemDesp = "1";
  d.xDesp = "Deslocamento";
  d.dDesp = rtl::EncodeDate(2024, 5, 9);
  d.vDesp = 40;
}

// What the configuration hands a writer of the providers' own layouts: their identifier,
// a namespace, and the version their provider reads.
inline TConfigEscrita ConfigPropria(TnfseProvedor provedor) {
  TConfigEscrita c;
  const TLayOutXML familia = ProvedorToLayOutXML(provedor);
  c.Identificador = familia == loISSDSF || familia == loSiat || familia == loAgili ? "Id" : "";
  c.URL = "http://www.example.gov.br/nfse";
  c.ServicoEnviar = "ReqEnvioLoteRPS.xsd";
  c.VersaoNFSe = ProvedorToVersaoNFSe(provedor);
  return c;
}

inline std::vector<TnfseProvedor> ProvedoresDaFamilia(TLayOutXML familia) {
  std::vector<TnfseProvedor> lista;
  for (int i = 0; i < kQuantidadeProvedores; ++i)
    if (ProvedorToLayOutXML(static_cast<TnfseProvedor>(i)) == familia)
      lista.push_back(static_cast<TnfseProvedor>(i));
  return lista;
}

// The golden file of a writer's variant: tests/fixtures/nfse_legacy/<pasta>/<nome>.xml.
// A mismatch reports its line, column and the element it falls in. A missing file fails.
inline void CompararComGolden(const std::string& pasta, const std::string& nome,
                              const std::string& obtido) {
  const std::string arquivo = Fixture(pasta + "/" + nome + ".xml");
  if (std::getenv("QV_REGRAVAR_NFSE_LEGACY")) qvtest::WriteFile(arquivo, obtido);
  if (!rtl::FileExists(arquivo)) {
    ADD_FAILURE() << "sem golden: " << arquivo;
    return;
  }
  const std::string esperado = qvtest::ReadFile(arquivo);
  if (esperado == obtido) return;
  std::size_t i = 0;
  while (i < esperado.size() && i < obtido.size() && esperado[i] == obtido[i]) ++i;
  int linha = 1, coluna = 1;
  for (std::size_t k = 0; k < i; ++k) {
    if (esperado[k] == '\n') {
      ++linha;
      coluna = 1;
    } else {
      ++coluna;
    }
  }
  const std::size_t tag = esperado.rfind('<', i);
  const std::string elemento =
      tag == std::string::npos ? "" : esperado.substr(tag, esperado.find('>', tag) - tag + 1);
  ADD_FAILURE() << arquivo << ": difere na linha " << linha << ", coluna " << coluna
                << " (em " << elemento << ")\n esperado: " << esperado.substr(i, 80)
                << "\n  obtido: " << obtido.substr(i, 80);
}

// xmllint's verdict on the golden files of every provider of the family (well-formed only).
inline TResultado GoldensBemFormados(TLayOutXML familia, const std::string& pasta) {
  std::string arquivos;
  for (TnfseProvedor p : ProvedoresDaFamilia(familia))
    arquivos += " '" + Fixture(pasta + "/" + ProvedorToStr(p) + ".xml") + "'";
  return Executar("xmllint --noout" + arquivos);
}

// The document's leaves, one "path=text" each (attributes as "path@name=value"), in
// document order: what a read-back comparison looks at.
inline void ColetarFolhas(const dfe::TRUViXmlNode* no, const std::string& caminho,
                          std::vector<std::string>& folhas) {
  const std::string aqui = caminho + "/" + no->LocalName();
  for (const dfe::TRUViXmlAttribute& a : no->Attributes())
    folhas.push_back(aqui + "@" + a.Name() + "=" + a.Content());
  int filhos = 0;
  for (const dfe::TRUViXmlNode& f : no->Childrens()) {
    if (f.NodeType() != dfe::ntElement) continue;
    ++filhos;
    ColetarFolhas(&f, aqui, folhas);
  }
  if (filhos == 0) folhas.push_back(aqui + "=" + no->Content());
}

inline std::vector<std::string> Folhas(const std::string& xml) {
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  std::vector<std::string> folhas;
  if (doc.Root() != nullptr) ColetarFolhas(doc.Root(), "", folhas);
  return folhas;
}

// The leaves of the document but those under an element of the names given (what the
// layout's reader does not carry back).
inline std::vector<std::string> FolhasSem(const std::string& xml,
                                          std::initializer_list<const char*> fora) {
  std::vector<std::string> folhas;
  for (const std::string& f : Folhas(xml)) {
    bool manter = true;
    for (const char* nome : fora)
      if (f.find("/" + std::string(nome) + "=") != std::string::npos ||
          f.find("/" + std::string(nome) + "/") != std::string::npos ||
          f.find("/" + std::string(nome) + "@") != std::string::npos)
        manter = false;
    if (manter) folhas.push_back(f);
  }
  return folhas;
}

// A column of the official municipality list for an IBGE code (1: the name, 6: the SIAFI
// code); "" when the list or the code is missing.
inline std::string ColunaDaListaDeMunicipios(const std::string& ibge, std::size_t coluna) {
  const std::string schemas = qvtest::SchemasDir();
  const std::string arquivo = schemas.substr(0, schemas.find_last_of('/')) +
                              "/data/municipios/municipios_ibge_siafi.csv";
  const std::string texto = rtl::FileExists(arquivo) ? qvtest::ReadFile(arquivo) : "";
  const std::size_t inicio = texto.find("\n" + ibge + ",");
  if (inicio == std::string::npos) return "";
  const std::string linha = texto.substr(inicio + 1, texto.find('\n', inicio + 1) - inicio - 1);
  std::vector<std::string> campos;
  std::size_t ini = 0;
  for (std::size_t p; (p = linha.find(',', ini)) != std::string::npos; ini = p + 1)
    campos.push_back(linha.substr(ini, p - ini));
  return campos.size() > coluna ? campos[coluna] : "";
}

// A reader as the reader of returned lists sets it: its provider, no configured one,
// production, the fixtures' "Cidades.ini".
inline bool Ler(TNFSe& n, const std::string& xml, TnfseProvedor provedor) {
  TNFSeR r(n);
  r.Provedor = provedor;
  r.PathIniCidades = Fixture("");
  r.Leitor().SetArquivo(xml);
  return r.LerXml();
}

}  // namespace nfse_legacy::teste
