#include "fiscal/nfse/model/nfsex_class.h"

#include <gtest/gtest.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace nfse {
namespace {

TEST(ModeloNFSe, ValoresIniciais) {
  const TNFSe n;
  EXPECT_EQ(n.NaturezaOperacao, no1);
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  EXPECT_EQ(n.Producao, snSim);
  EXPECT_EQ(n.EmpreitadaGlobal, EgOutros);
  EXPECT_EQ(n.OptanteSN, osnNaoOptante);
  EXPECT_EQ(n.LogradouLocalPrestacaoServico, llpTomador);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(n.Servico.Valores.tpRetPisCofins, trpcNaoRetido);
  EXPECT_EQ(n.Servico.Valores.CSTPis, cstPisVazio);
  EXPECT_EQ(n.Servico.Valores.totTrib.indTotTrib, indSim);
  EXPECT_EQ(n.Servico.Valores.tribMun.tpBM, tbNenhum);
  EXPECT_EQ(n.Servico.Valores.tribMun.tpSusp, tsNenhum);
  EXPECT_EQ(n.Servico.Valores.tribMun.tpImunidade, timNenhum);
  EXPECT_EQ(n.Servico.LocalPrestacao, lpMunicipio);
  EXPECT_EQ(n.Tomador.TomadorExterior, snNao);
  EXPECT_EQ(n.Tomador.aoConsumidor, snNao);
  // The tax-reform groups.
  EXPECT_EQ(n.IBSCBS.valores.ibsIsento, snNao);
  EXPECT_EQ(n.IBSCBS.finNFSe, fnfsRegular);
  EXPECT_EQ(n.IBSCBS.gRefNFSe.Count(), 0);
  EXPECT_EQ(n.infNFSe.IBSCBS.cLocalidadeIncid, 0);
  EXPECT_EQ(n.DataEmissao, 0);
}

TEST(ModeloNFSe, ListasCriamItensComSeusValoresIniciais) {
  TNFSe n;
  EXPECT_EQ(n.Servico.ItemServico.New().Unidade, "UN");
  TdocumentosCollectionItem& d = n.IBSCBS.valores.gReeRepRes.documentos.New();
  EXPECT_EQ(d.dFeNacional.ChaveDFe, "");
  EXPECT_EQ(d.fornec.xNome, "");
  EXPECT_EQ(d.docFiscalOutro.cMunDocFiscal, 0);
  EXPECT_THROW(n.Servico.ItemServico.Items(1), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(n.Despesa.Items(static_cast<std::size_t>(-1)), rtl::EArgumentOutOfRangeException);

  TIdentificacao id;
  id.SetCnpj("12345678000195");
  EXPECT_EQ(id.CpfCnpj, "12345678000195");
  EXPECT_EQ(id.Cnpj(), "12345678000195");
}

TEST(ModeloNFSe, ClearReiniciaSoOQueDeve) {
  TNFSe n;
  n.IdentificacaoRps.Numero = "15";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Tipo = trCupom;
  n.RpsSubstituido.Numero = "3";
  n.Numero = "99";
  n.NaturezaOperacao = no2;
  n.Canhoto = tcRodape;
  n.verAplic = "v1";
  n.Servico.Discriminacao = "Consultoria";
  n.Servico.ItemServico.New();
  n.email.New().emailCC = "a@b.c";
  n.Tomador.RazaoSocial = "Cliente";
  n.IBSCBS.valores.Cbs = 0.9;
  n.Clear();
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(n.IdentificacaoRps.Tipo, trRPS);
  EXPECT_EQ(n.RpsSubstituido.Numero, "");
  EXPECT_EQ(n.Numero, "");
  EXPECT_EQ(n.NaturezaOperacao, no1);
  EXPECT_EQ(n.Canhoto, tcNenhum);
  EXPECT_EQ(n.verAplic, "");
  EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
  EXPECT_EQ(n.email.Count(), 0);
  EXPECT_EQ(n.Servico.Discriminacao, "Consultoria");
  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente");
  EXPECT_EQ(n.IBSCBS.valores.Cbs, 0.9);
}

TEST(ModeloNFSe, LinkNFSePreencheOsMarcadores) {
  TNFSe n;
  n.Numero = "12";
  n.DataEmissao = rtl::EncodeDateTime(2025, 3, 5, 14, 30, 0, 0);
  n.CodigoVerificacao = "AB-12.cd";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "9876";
  n.Servico.Valores.ValorLiquidoNfse = 1234.5;

  TLinkNFSeParam p;
  p.ProLinkURL = "n=%NumeroNFSe%&d=%DataEmissao:dd/mm/yyyy%";
  p.HomLinkURL = "hom=%NumeroNFSe%";
  EXPECT_EQ(n.LinkNFSe(&p), "n=12&d=05/03/2025");
  EXPECT_EQ(p.NumNFSe, "12");  // stored back
  n.Numero = "13";
  EXPECT_EQ(n.LinkNFSe(&p), "n=12&d=05/03/2025");  // the stored value wins
  p.Ambiente = 1;
  EXPECT_EQ(n.LinkNFSe(&p), "hom=12");
  EXPECT_EQ(n.LinkNFSe(nullptr), "");

  TLinkNFSeParam todos;
  todos.ProLinkURL =
      "%CodVerif%|%CodVerifSoAlfanum%|%Cnpj%|%CnpjComMascara%|%InscMunic%|%ValorServico%|"
      "%xMunicipio%|%DataEmissao:%|%DataEmissao:yyyy%";
  todos.xMunicipio = "São Paulo";
  EXPECT_EQ(n.LinkNFSe(&todos),
            "AB-12.cd|AB12cd|12345678000195|12.345.678/0001-95|9876|1234,5|sopaulo|05/03/2025|"
            "%DataEmissao:yyyy%");
  TLinkNFSeParam cpf;
  cpf.ProLinkURL = "%CnpjComMascara%";
  cpf.CNPJ = "123.456.789-09";
  EXPECT_EQ(n.LinkNFSe(&cpf), "123.456.789-09");
  cpf.CNPJ = "1234567";  // neither 11 nor 14
  EXPECT_EQ(n.LinkNFSe(&cpf), "1234567");
}

}  // namespace
}  // namespace nfse
