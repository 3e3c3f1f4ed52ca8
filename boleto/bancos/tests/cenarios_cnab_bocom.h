// The scenarios of the golden CNAB files of Bocom BBM and the layouts on Bradesco. Included by cnab_test.cpp inside its
// anonymous namespace, after the helpers the scenarios use.

// A title with protest, two message lines and a guarantor (records 1, 2 and 7), and one with a
// fixed fine of 10.00 on 500.00, no SeuNumero and an NF-e (record 1 of 444 columns).
TCenario BocomBBM(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoBocomBBM, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("0012345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "1234567";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "09", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.PercentualMulta = 2;
  t1.ValorMoraJuros = 0.5;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.Mensagem.Add("Nao receber apos 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  TRUViSacadoAvalista& a = t1.Sacado.SacadoAvalista;
  a.NomeAvalista = "Avalista Garantidor SA";
  a.CNPJCPF = "11.444.777/0001-61";
  a.Logradouro = "Av. Brasil";
  a.Numero = "500";
  a.Bairro = "Centro";
  a.CEP = "01310-1";
  a.Cidade = "Sao Paulo";
  a.UF = "SP";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "2", Dia(30, 6, 2024), rtl::Currency(500));
  t2.SeuNumero.clear();
  t2.NumeroDocumento = "123";
  t2.PercentualMulta = 10;
  t2.MultaValorFixo = true;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.ListaDadosNFe.New().ChaveNFe = "35240611222333000181550010000010021000010020";
  return c;
}

// The layouts on Bradesco: one title with three message lines and a guarantor, one with an NF-e.
TCenario SobreBradesco(TRUViTipoCobranca tipo, TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, tipo, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("0012345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "1234567";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "09", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.PercentualMulta = 2;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.Mensagem.Add("Nao receber apos 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  t1.Mensagem.Add("Referente ao pedido 1");
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.CNPJCPF = "11.444.777/0001-61";
  t1.Sacado.SacadoAvalista.CEP = "01310-100";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.ListaDadosNFe.New().ChaveNFe = "35240611222333000181550010000010021000010020";
  return c;
}
TCenario AthenaBradesco(TRUViLayoutRemessa l) { return SobreBradesco(cobBancoAthenaBradesco, l); }
TCenario MultiplicaBradesco(TRUViLayoutRemessa l) { return SobreBradesco(cobBancoMultiplicaBradesco, l); }
TCenario PetraBradesco(TRUViLayoutRemessa l) { return SobreBradesco(cobBancoPetraBradesco, l); }
TCenario QITechSCD(TRUViLayoutRemessa l) { return SobreBradesco(cobBancoQITechSCD, l); }
TCenario UY3(TRUViLayoutRemessa l) { return SobreBradesco(cobBancoUY3, l); }
