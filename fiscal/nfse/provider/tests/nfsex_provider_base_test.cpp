#include "fiscal/nfse/provider/nfsex_provider_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/nfse/tests/nfsex_teste.h"
#include "platform/rtl/ini_files.h"

namespace nfse {
namespace {

using teste::Erro;
using teste::TComponenteTeste;

// A provider that supplies only what the base leaves abstract.
class TProvedorMinimo : public TRUViNFSeXProvider {
public:
  using TRUViNFSeXProvider::TRUViNFSeXProvider;
  void AlteraVersao(TVersaoNFSe) override {}
  bool SuportaVersao(TVersaoNFSe) override { return true; }
};

TEST(ProvedorBase, ValoresDaBase) {
  TComponenteTeste t;
  t.nfse.Configuracoes().Geral().SetAssinaturas(taNaoAssinar);
  t.nfse.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  TRUViNFSeXProvider& p = t.Provedor();
  const TConfigGeral& g = p.ConfigGeral();
  EXPECT_EQ(g.Identificador, "Id");
  EXPECT_EQ(g.QuebradeLinha, ";");
  EXPECT_TRUE(g.UseCertificateHTTP);
  EXPECT_EQ(g.NumMaxRpsGerar, 1);
  EXPECT_EQ(g.NumMaxRpsEnviar, 50);
  EXPECT_EQ(g.NumMinRpsEnviar, 1);
  EXPECT_EQ(g.ModoEnvio, meAutomatico);
  EXPECT_FALSE(g.ConsultaSitLote);
  EXPECT_TRUE(g.ConsultaLote);
  EXPECT_TRUE(g.ConsultaNFSe);
  EXPECT_EQ(g.Provedor, proWebISS);
  EXPECT_EQ(g.Versao, ve202);
  EXPECT_EQ(g.xMunicipio, "Belo Horizonte");
  EXPECT_EQ(g.CodIBGE, "3106200");
  EXPECT_EQ(g.Ambiente, dfe::taHomologacao);
  EXPECT_EQ(g.IniTabServicos, t.nfse.Configuracoes().Arquivos().IniTabServicos());
  EXPECT_TRUE(g.Autenticacao.RequerCertificado);
  EXPECT_FALSE(g.Autenticacao.RequerLogin);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteAssincrono);
  EXPECT_TRUE(g.ImprimirOptanteSN);
  const TConfigMsgDados& m = p.ConfigMsgDados();
  EXPECT_EQ(m.XmlRps.InfElemento, "InfRps");
  EXPECT_EQ(m.XmlRps.DocElemento, "Rps");
  EXPECT_EQ(m.LoteRpsSincrono.DocElemento, "EnviarLoteRpsSincronoEnvio");
  EXPECT_EQ(m.CancelarNFSe.InfElemento, "InfPedidoCancelamento");
  EXPECT_EQ(m.SubstituirNFSe.DocElemento, "SubstituirNfseEnvio");
  EXPECT_EQ(m.ConsultarDFe.DocElemento, "");
  EXPECT_FALSE(m.UsarNumLoteConsLote);
  EXPECT_TRUE(p.ConfigAssinar().IncluirURI);
  EXPECT_FALSE(p.ConfigAssinar().LoteRps);
  EXPECT_EQ(p.ConfigAssinar().Assinaturas, taNaoAssinar);
  EXPECT_EQ(p.ConfigSchemas().Recepcionar, "nfse.xsd");
  EXPECT_EQ(p.ConfigSchemas().ObterDANFSE, "nfse.xsd");
  EXPECT_TRUE(p.ConfigSchemas().Validar);
}

TEST(ProvedorBase, SemDonoNaoCria) {
  EXPECT_EQ(Erro([] { TProvedorMinimo p(nullptr); }), "Componente RUViNFSeX não informado");
}

TEST(ProvedorBase, EnderecosDoMunicipioEDoProvedor) {
  struct Caso {
    int codigo;
    std::function<void(const TConfigWebServices&)> conferir;
  };
  const Caso kCasos[] = {
      // Its own endpoints; what it lacks comes from the provider section.
      {3106200,
       [](const TConfigWebServices& w) {
         EXPECT_EQ(w.Producao.Recepcionar, "https://bhissdigital.exemplo/ws");
         EXPECT_EQ(w.Producao.CancelarNFSe, "https://bhissdigital.exemplo/ws/cancelar");
         EXPECT_EQ(w.Producao.ConsultarSeqRps, "https://bhissdigital.exemplo/ws");
         EXPECT_EQ(w.Homologacao.ConsultarLote, "https://hom.bhissdigital.exemplo/ws");
         EXPECT_EQ(w.Producao.NameSpace, "http://webiss.exemplo/ws");
         EXPECT_EQ(w.Homologacao.NameSpace, "http://hom.webiss.exemplo/ws");
         EXPECT_EQ(w.Producao.SoapAction, "http://webiss.exemplo/acao");
         EXPECT_EQ(w.Producao.LinkURL,
                   "https://bhissdigital.exemplo/nota?n=%NumeroNFSe%&d=%DataEmissao:dd/mm/yyyy%");
         EXPECT_EQ(w.Homologacao.LinkURL, "");
       }},
      // Only ProRecepcionar: all 24 production services; homologation from the provider.
      {3548708,
       [](const TConfigWebServices& w) {
         for (const std::string* url :
              {&w.Producao.Recepcionar, &w.Producao.ConsultarSituacao, &w.Producao.ConsultarLote,
               &w.Producao.ConsultarNFSeRps, &w.Producao.ConsultarNFSe,
               &w.Producao.ConsultarLinkNFSe, &w.Producao.CancelarNFSe, &w.Producao.GerarNFSe,
               &w.Producao.RecepcionarSincrono, &w.Producao.SubstituirNFSe,
               &w.Producao.AbrirSessao, &w.Producao.FecharSessao, &w.Producao.GerarToken,
               &w.Producao.EnviarEvento, &w.Producao.ConsultarEvento, &w.Producao.ConsultarDFe,
               &w.Producao.ConsultarParam, &w.Producao.ObterDANFSE,
               &w.Producao.ConsultarNFSePorChave, &w.Producao.ConsultarNFSePorFaixa,
               &w.Producao.ConsultarNFSeServicoPrestado, &w.Producao.ConsultarNFSeServicoTomado,
               &w.Producao.TesteEnvio, &w.Producao.ConsultarSeqRps})
           EXPECT_EQ(*url, "https://sbc.exemplo/ws");
         EXPECT_EQ(w.Homologacao.GerarNFSe, "https://hom.giap.exemplo/ws");
       }},
      // No endpoint of its own: the provider section's, its Recepcionar as default.
      {3550308,
       [](const TConfigWebServices& w) {
         EXPECT_EQ(w.Producao.ConsultarLote, "https://giap.exemplo/ws/lote");
         EXPECT_EQ(w.Producao.GerarNFSe, "https://giap.exemplo/ws");
         EXPECT_EQ(w.Producao.XMLNameSpace, "http://giap.exemplo/xml");
         EXPECT_EQ(w.Producao.LinkURL,
                   "https://giap.exemplo/nota?n=%NumeroNFSe%&d=%DataEmissao:dd/mm/yyyy%");
       }},
      // The national provider reads its section (written in lower case) in any case.
      {4115200,
       [](const TConfigWebServices& w) {
         EXPECT_EQ(w.Producao.Recepcionar, "https://sefin.nacional.exemplo/dps");
         EXPECT_EQ(w.Producao.ConsultarDFe, "https://adn.nacional.exemplo/dfe");
         EXPECT_EQ(w.Producao.GerarNFSe, "https://sefin.nacional.exemplo/dps");
         EXPECT_EQ(w.Homologacao.ObterDANFSE, "https://hom.adn.nacional.exemplo/danfse");
         EXPECT_EQ(w.Producao.LinkURL, "https://nacional.exemplo/consulta?chave=%ChaveAcesso%");
       }},
      // Services sent to the national environment, but those kept on the own API.
      {3170206,
       [](const TConfigWebServices& w) {
         EXPECT_EQ(w.Producao.ConsultarDFe, "https://adn.nacional.exemplo/dfe");
         EXPECT_EQ(w.Homologacao.ConsultarDFe, "https://hom.adn.nacional.exemplo/dfe");
         EXPECT_EQ(w.Producao.ObterDANFSE, "https://uberlandia.exemplo/ws");
         EXPECT_EQ(w.Producao.EnviarEvento, "https://uberlandia.exemplo/ws");
       }},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.codigo);
    TComponenteTeste t;
    t.nfse.Configuracoes().Geral().SetCodigoMunicipio(k.codigo);
    k.conferir(t.Provedor().ConfigWebServices());
  }
}

TEST(ProvedorBase, ParametrosDoMunicipioVemPrimeiro) {
  TComponenteTeste t;
  t.nfse.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  const TRUViNFSeXConfigParams& p = t.Provedor().ConfigGeral().Params;
  EXPECT_EQ(p.ValorParametro("AliasCidade"), "BELOHORIZONTE");
  EXPECT_EQ(p.ValorParametro("NaoGerarTag"), "Competencia");

  // "*" keeps the provider's parameters out of the own-API decision, not out of the list.
  TComponenteTeste u;
  u.nfse.Configuracoes().Geral().SetCodigoMunicipio(3509502);
  EXPECT_FALSE(u.nfse.Configuracoes().Geral().APIPropria());
  EXPECT_TRUE(u.Provedor().ConfigGeral().Params.TemParametro("APIPropria"));
}

TEST(ProvedorBase, ListaDeParametros) {
  TRUViNFSeXConfigParams p;
  p.SetAsString("APIPropria:|ServicosPadraoNacional:ConsultarDFe,ObterDANFSE");
  EXPECT_TRUE(p.TemParametro(" APIPropria "));
  EXPECT_EQ(p.ValorParametro("APIPropria"), "");
  EXPECT_EQ(p.ValorParametro("servicospadraonacional"), "ConsultarDFe,ObterDANFSE");
  EXPECT_TRUE(p.ParamTemValor("ServicosPadraoNacional", "consultardfe"));
  EXPECT_FALSE(p.ParamTemValor("ServicosPadraoNacional", ""));
  EXPECT_FALSE(p.TemParametro("Outro"));

  // The same text adds nothing; another one appends, the first entry of a name wins.
  p.SetAsString("APIPropria:|ServicosPadraoNacional:ConsultarDFe,ObterDANFSE");
  EXPECT_EQ(p.Parametros().Count(), 2);
  p.SetAsString("ServicosPadraoNacional:Outro|URLProducao:https://h.exemplo:8443/ws");
  EXPECT_EQ(p.Parametros().Count(), 4);
  EXPECT_EQ(p.ValorParametro("ServicosPadraoNacional"), "ConsultarDFe,ObterDANFSE");
  // Every ":" became "=": the value is the text after the first one.
  EXPECT_EQ(p.ValorParametro("URLProducao"), "https=//h.exemplo=8443/ws");
  p.SetAsString("");
  EXPECT_EQ(p.Parametros().Count(), 4);
}

TEST(ProvedorBase, ServicoNacionalDesconhecidoLevanta) {
  rtl::TMemIniFile ini;
  TConfigWebServices w;
  EXPECT_EQ(Erro([&] { w.LoadUrlProducaoAPIPadraoNacional(ini, "GerarNFSe"); }),
            "Valor string inválido para TServicoAPIPadraoNacional: GerarNFSe");
}

TEST(ProvedorBase, EnderecoDoServicoNoAmbiente) {
  TComponenteTeste t;
  TConfiguracoesNFSe& c = t.nfse.Configuracoes();
  c.Geral().SetCodigoMunicipio(3106200);
  TRUViNFSeXProvider& p = t.Provedor();
  EXPECT_EQ(p.ObterURLServico(tmCancelarNFSe), "https://hom.bhissdigital.exemplo/ws");
  c.WebServices().SetAmbiente(dfe::taProducao);
  EXPECT_EQ(p.ObterURLServico(tmCancelarNFSe), "https://bhissdigital.exemplo/ws/cancelar");
  EXPECT_EQ(p.ObterURLServico(tmGerarLote), "");
  EXPECT_EQ(p.ObterURLServico(tmTodos), "");
}

TEST(ProvedorBase, PastaDosSchemas) {
  TComponenteTeste t;
  TGeralConfNFSe& g = t.nfse.Configuracoes().Geral();
  const std::string schemas = t.nfse.Configuracoes().Arquivos().PathSchemas();
  g.SetCodigoMunicipio(3106200);
  EXPECT_EQ(t.Provedor().GetSchemaPath(), schemas + "WebISS/2.02/");
  g.SetAPIPropria(true);
  EXPECT_EQ(t.Provedor().GetSchemaPath(), schemas + "PadraoNacional/2.02/");
}

TEST(ProvedorBase, ConversoesDaBase) {
  TComponenteTeste t;
  t.nfse.SetProvedor(proBetha, ve202, false);
  IRUViNFSeXProvider& p = t.Provedor();
  bool ok = false;
  EXPECT_EQ(p.StrToSimNao(ok, ""), snNao);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToSimNao(ok, "3"), snSim);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.SimNaoToStr(snNao), "2");
  EXPECT_EQ(p.SimNaoDescricao(snNao), "Não");
  EXPECT_EQ(p.ResponsavelRetencaoToStr(rtPrestador), "");
  EXPECT_EQ(p.StrToResponsavelRetencao(ok, ""), rtPrestador);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.ResponsavelRetencaoDescricao(rtPrestador), "3 - Prestador");
  EXPECT_EQ(p.TipoDeducaoToStr(tdPercentual), "3");
  EXPECT_EQ(p.TipoDeducaoToStr(tdSubEmpreitada), "");
  EXPECT_EQ(p.StrToTipoDeducao(ok, ""), tdNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.CondicaoPagToStr(cpCartaoCredito), "5");
  EXPECT_EQ(p.CondicaoPagToStr(cpPIX), "");
  EXPECT_EQ(p.StrToCondicaoPag(ok, "4"), cpCartaoDebito);
  EXPECT_EQ(p.TipoTributacaoRPSToStr(ttSimplesNacional), "");
  EXPECT_EQ(p.StrToTipoTributacaoRPS(ok, ""), ttTribnoMun);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToTributacao(ok, "m"), ttMEI);
  EXPECT_EQ(p.TributacaoDescricao(ttMEI), "M - Micro Empreendedor Individual(MEI)");
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retOutros), "14");
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retFixo), "");
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(retSimplesNacional), "9 - Simples Nacional");
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, ""), retNenhum);
  EXPECT_EQ(p.SituacaoTributariaToStr(stNenhum), "");
  EXPECT_EQ(p.SituacaoTributariaDescricao(stSubstituicao), "3 - Substituicao");
  EXPECT_EQ(p.SituacaoLoteRpsToStr(sLoteImportado), "");
  EXPECT_EQ(p.SituacaoLoteRpsToDescr(sLoteProcessadoSucesso), "Lote Processado com Sucesso");
  EXPECT_EQ(p.ExigibilidadeISSDescricao(exiISSFixo), "8 - ISS Fixo");
  EXPECT_EQ(p.TipoRPSToStr(trNone), "0");
  EXPECT_EQ(p.StrToSituacaoTrib(ok, "IM"), tsImune);
  EXPECT_EQ(p.SituacaoTribToStr(tsFixo), "");
  EXPECT_EQ(p.DeducaoPorToStr(dpPercentual), "Percentual");
  EXPECT_EQ(p.tpDedRedToStr(drOutrasDeducoes), "99");
  EXPECT_EQ(p.StatusRPSToStr(srCancelado), "2");
  EXPECT_EQ(p.TipoPessoaToStr(tpPJforaPais), "5");
  EXPECT_EQ(p.SimNaoOpcToStr(snoNenhum), "");
  EXPECT_EQ(p.NaturezaOperacaoDescricao(no52), "9 - Tributacao No Municipio Sem Retenção de ISS");
  EXPECT_EQ(p.NaturezaOperacaoDescricao(no0), "");
}

// The pipeline runs; the steps the base leaves to the providers refuse, and the component is
// idle again.
TEST(ProvedorBase, DocumentosEPassosAindaNaoConstruidosRecusam) {
  TComponenteTeste t;
  t.nfse.Provedores().Registrar("TRUViNFSeProviderBetha202",
                                TRUViNFSeXProvider::Criar<TProvedorMinimo>);
  t.nfse.SetProvedor(proBetha, ve202, false);
  EXPECT_EQ(Erro([&] { t.nfse.Emitir("1"); }),
            "PrepararEmitir: operação do provedor NFS-e não disponível nesta versão");
  EXPECT_EQ(t.nfse.Status(), stNFSeIdle);
  EXPECT_FALSE(t.nfse.WebService().Emite.Sucesso);
  EXPECT_EQ(Erro([&] { t.nfse.NotasFiscais().New().GerarXML(); }),
            "CriarGravadorXml: operação do provedor NFS-e não disponível nesta versão");
  EXPECT_EQ(Erro([&] { t.nfse.ConsultarNFSePorChave("x"); }),
            "PrepararConsultaNFSe: operação do provedor NFS-e não disponível nesta versão");
}

}  // namespace
}  // namespace nfse
