// What the tests of the NFS-e writers and readers share: a provider on the base tables whose
// writer and reader are the ABRASF classes of a chosen version, the services INI and the
// small service table of the fixtures, notes of the main shapes, the schema check by xmllint,
// and the leaves of an XML text or the lines of an INI text for pairwise comparison.
// Header-only: each test program compiles only its own _test.cpp.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace nfse::teste {

// A provider with the base tables whose documents are ABRASF 1 (Versao ve100..ve103) or
// ABRASF 2 (any later version).
class TProvedorAbrasf : public TRUViNFSeXProvider {
public:
  explicit TProvedorAbrasf(TRUViNFSeX* owner, TVersaoNFSe versao = ve204)
      : TRUViNFSeXProvider(owner), Versao(versao) {}
  TVersaoNFSe Versao;
  void AlteraVersao(TVersaoNFSe v) override { Versao = v; }
  bool SuportaVersao(TVersaoNFSe) override { return true; }
  bool V1() const { return Versao <= ve103; }
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& n) override {
    std::unique_ptr<TNFSeWClass> w;
    if (V1())
      w = TNFSeWClass::Criar<TNFSeW_ABRASFv1>(*this);
    else
      w = TNFSeWClass::Criar<TNFSeW_ABRASFv2>(*this);
    w->SetNFSe(n);
    return w;
  }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& n) override {
    std::unique_ptr<TNFSeRClass> r;
    if (V1())
      r = TNFSeRClass::Criar<TNFSeR_ABRASFv1>(*this);
    else
      r = TNFSeRClass::Criar<TNFSeR_ABRASFv2>(*this);
    r->SetNFSe(n);
    return r;
  }
};

// A component that owns nothing of the test, the provider of the chosen version on the base
// configuration, the fixture services INI and the fixture service table.
struct TCenario {
  explicit TCenario(TVersaoNFSe versao = ve204) : provedor(&nfse, versao) {
    provedor.DefinirConfiguracao();
    provedor.ConfigGeral().IniTabServicos = qvtest::FixturePath("nfse/TabServicos.ini");
    servicos.SetText(rtl::DecodeAnsiFallback(qvtest::ReadFile(qvtest::FixturePath("nfse/servicos.ini"))));
  }

  template <class T>
  std::unique_ptr<T> Escritor(TNFSe& n) {
    auto w = TNFSeWClass::Criar<T>(provedor);
    w->SetNFSe(n);
    w->IniParams = &servicos;
    w->VersaoNFSe = provedor.Versao;
    return w;
  }
  template <class T>
  std::unique_ptr<T> Leitor(TNFSe& n, const std::string& texto) {
    auto r = TNFSeRClass::Criar<T>(provedor);
    r->SetNFSe(n);
    r->SetArquivo(texto);
    r->IniParams = &servicos;
    return r;
  }

  TRUViNFSeX nfse;
  TProvedorAbrasf provedor;
  rtl::TMemIniFile servicos;
};

// ---- Notes ----------------------------------------------------------------------------------

// An RPS of Belo Horizonte (3106200) for a company taker of São Paulo, one service of item
// 14.01 for 1000.00 at 5 %, every group that ABRASF 1 and 2 carry filled.
inline TNFSe NotaRps() {
  TNFSe n;
  n.IdentificacaoRps.Numero = "15";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Tipo = trRPS;
  n.DataEmissao = rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0);
  n.DataEmissaoRps = n.DataEmissao;
  n.Competencia = rtl::EncodeDate(2024, 3, 1);
  n.NaturezaOperacao = no1;
  n.RegimeEspecialTributacao = retMicroempresaMunicipal;
  n.OptanteSimplesNacional = snNao;
  n.IncentivadorCultural = snNao;
  n.StatusRps = srNormal;
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.ValorDeducoes = 10;
  n.Servico.Valores.ValorPis = 6.5;
  n.Servico.Valores.ValorCofins = 30;
  n.Servico.Valores.IssRetido = stNormal;
  n.Servico.Valores.ValorIss = 49.5;
  n.Servico.Valores.BaseCalculo = 990;
  n.Servico.Valores.Aliquota = 5;
  n.Servico.Valores.ValorLiquidoNfse = 963.5;
  n.Servico.Valores.DescontoIncondicionado = 0;
  n.Servico.ItemListaServico = "1401";
  n.Servico.CodigoCnae = "3314-7/10";
  n.Servico.CodigoTributacaoMunicipio = "140100188";
  n.Servico.Discriminacao = "Manutenção de compressor";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.ExigibilidadeISS = exiExigivel;
  n.Servico.MunicipioIncidencia = 3106200;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "34028316000103";
  t.IdentificacaoTomador.InscricaoMunicipal = "7654321";
  t.RazaoSocial = "Cliente Exemplo Ltda";
  t.Endereco.Endereco = "Avenida Paulista";
  t.Endereco.Numero = "1000";
  t.Endereco.Complemento = "Sala 1";
  t.Endereco.Bairro = "Bela Vista";
  t.Endereco.CodigoMunicipio = "3550308";
  t.Endereco.UF = "SP";
  t.Endereco.CEP = "01310-100";
  t.Contato.Telefone = "(11) 3000-0000";
  t.Contato.Email = "fiscal@cliente.exemplo";
  n.Intermediario.RazaoSocial = "Intermediadora Exemplo";
  n.Intermediario.Identificacao.CpfCnpj = "39053344705";
  n.Intermediario.Identificacao.InscricaoMunicipal = "555";
  n.Intermediario.CodigoMunicipio = "3106200";
  n.ConstrucaoCivil.CodigoObra = "OBRA-1";
  n.ConstrucaoCivil.Art = "ART-9";
  return n;
}

// ---- Outside judges -------------------------------------------------------------------------

struct TResultado {
  bool ok = false;
  std::string saida;  // what the command printed (both streams)
};

inline TResultado Executar(const std::string& comando) {
  TResultado r;
  FILE* f = popen((comando + " 2>&1").c_str(), "r");
  if (f == nullptr) {
    r.saida = "não foi possível executar: " + comando;
    return r;
  }
  char bloco[4096];
  std::size_t lidos = 0;
  while ((lidos = fread(bloco, 1, sizeof bloco, f)) > 0) r.saida.append(bloco, lidos);
  const int status = pclose(f);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// xmllint against <schemas>/nfse-abrasf/<pasta>/<xsd>. Call after QV_REQUIRE_SCHEMAS().
inline TResultado ValidarSchema(const std::string& xml, const std::string& pasta,
                                const std::string& xsd) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("doc.xml");
  qvtest::WriteFile(arquivo, xml);
  return Executar("xmllint --noout --schema '" + qvtest::SchemasDir() + "/nfse-abrasf/" + pasta +
                  "/" + xsd + "' '" + arquivo + "'");
}

// The text of `xml` at an XPath expression, by xmllint.
inline std::string XPath(const std::string& xml, const std::string& expressao) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("doc.xml");
  qvtest::WriteFile(arquivo, xml);
  return rtl::Trim(Executar("xmllint --xpath '" + expressao + "' '" + arquivo + "'").saida);
}

// ---- Comparisons ----------------------------------------------------------------------------

// Every leaf of the text as "path=value" and every attribute as "path@name=value", in
// document order, names without prefixes.
inline std::vector<std::string> Folhas(const std::string& xml) {
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  std::vector<std::string> folhas;
  std::function<void(const dfe::TRUViXmlNode&, const std::string&)> visitar =
      [&](const dfe::TRUViXmlNode& no, const std::string& caminho) {
        const std::string aqui = caminho + "/" + no.LocalName();
        for (const dfe::TRUViXmlAttribute& a : no.Attributes())
          folhas.push_back(aqui + "@" + a.Name() + "=" + a.Content());
        bool temElemento = false;
        for (const dfe::TRUViXmlNode& f : no.Childrens())
          if (f.NodeType() == dfe::ntElement) {
            temElemento = true;
            visitar(f, aqui);
          }
        if (!temElemento) folhas.push_back(aqui + "=" + no.Content());
      };
  if (doc.Root() != nullptr) visitar(*doc.Root(), "");
  return folhas;
}

inline std::vector<std::string> Linhas(const std::string& texto) {
  rtl::TStringList l;
  l.SetText(texto);
  return std::vector<std::string>(l.begin(), l.end());
}

inline std::vector<std::string> Alertas(const dfe::TRUViXmlWriter& w) {
  return std::vector<std::string>(w.ListaDeAlertas().begin(), w.ListaDeAlertas().end());
}

// The message of the failure `chamada` raises; "(nenhum erro)" when it raises none.
template <class F>
std::string ErroDe(F&& chamada) {
  try {
    chamada();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

}  // namespace nfse::teste
