// The scenarios of the golden CNAB files of Sofisa and its arrangements. Included by cnab_test.cpp
// inside its anonymous namespace, after the helpers the scenarios use.

TCenario SofisaComum(TRUViTipoCobranca tipo, const std::string& carteira1, const std::string& carteira2) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, tipo, c400);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("0101");
  ced.AgenciaDigito = "5";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "1234567";
  ced.CodigoTransmissao = "06370101000012345678";
  ced.Operacao = "7654321";
  TRUViTitulo& t1 = NovoTitulo(b, 1, carteira1, "987", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2.5;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  TRUViTitulo& t2 = NovoTitulo(b, 2, carteira2, "988", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "RC";
  t2.MultaValorFixo = true;
  t2.PercentualMulta = 2.5;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.Instrucao1 = "02";
  t2.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  return c;
}

// Carteira 121, and 1 that stands for it.
TCenario Sofisa(TRUViLayoutRemessa) { return SofisaComum(cobBancoSofisa, "121", "1"); }
// Carteira 101, and 5 (102) that names the collecting agency.
TCenario SofisaSantander(TRUViLayoutRemessa) {
  TCenario c = SofisaComum(cobBancoSofisaSantander, "101", "5");
  c.Titulo(0).Instrucao1 = "";
  return c;
}

// Carteira 109 under Itaú: a title whose protest takes the free instruction, and one with an NF-e.
TCenario SofisaItau(TRUViLayoutRemessa) {
  TCenario c = SofisaComum(cobBancoSofisaItau, "109", "109");
  c.Titulo(0).Instrucao1 = "";
  // Its returns carry Itaú's agency, account and digit where the issuer code is read.
  c.b().Cedente().CodigoCedente = "010100123456";
  TRUViDadosNFe& nfe = c.Titulo(1).ListaDadosNFe.New();
  nfe.NumNFe = "1002";
  nfe.ChaveNFe = "35240611222333000181550010000010021000010020";
  return c;
}

// Daycoval: a title with two message lines and an NF-e, and one of carteira 121 with a discount.
TCenario Daycoval(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobDaycoval, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("0101");
  ced.AgenciaDigito = "5";
  ced.SetConta("1234567");
  ced.ContaDigito = "8";
  ced.CodigoCedente = "1234567";
  ced.Operacao = "7654321";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "116", "987", Dia(20, 6, 2024), rtl::Currency(150));
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  TRUViDadosNFe& nfe = t1.ListaDadosNFe.New();
  nfe.NumNFe = "1001";
  nfe.ValorNFe = rtl::Currency(150);
  nfe.EmissaoNFe = Dia(10, 6, 2024);
  nfe.ChaveNFe = "35240611222333000181550010000010011000010010";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "121", "988", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "dm";
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  return c;
}

// Citibank: a title with a guarantor and three message lines, and one with a discount; carteira 1,
// as record 1 has one column for it.
TCenario CitiBank(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobCitiBank, layout);
  TRUViCedente& ced = b.Cedente();
  // The base reader's agency (26-30) and account (30-41) share column 30.
  ced.SetAgencia("00010");
  ced.SetConta("1234567");
  ced.ContaDigito = "5";
  ced.CodigoCedente = "1234567";
  ced.Convenio = "998877";
  ced.Modalidade = "1";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "1", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.CodigoMoraJuros = cjValorDia;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  t1.Mensagem.Add("Referente ao pedido 1");
  TRUViSacadoAvalista& a = t1.Sacado.SacadoAvalista;
  a.NomeAvalista = "Avalista Garantidor SA";
  a.CNPJCPF = "11.444.777/0001-61";
  a.Pessoa = pJuridica;
  a.Logradouro = "Av. Brasil";
  a.Numero = "500";
  a.Bairro = "Centro";
  a.CEP = "01310-100";
  a.Cidade = "São Paulo";
  a.UF = "SP";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "1", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "NP";
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  return c;
}
