#include "boleto/bancos/banco_hsbc.h"

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_bradesco_motivos.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// 16 is read as a settlement, but the cheque settlement is written 16; 22 and 33 both confirm
// changed data, written 22. What no row lists is written "02" and described empty.
constexpr TOcorrenciaBanco kOcorrenciasHSBC[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    SoLeitura(99, toRetornoRegistroRecusado),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação normal"),
    SoLeitura(16, toRetornoLiquidado),
    SoEscrita(16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"),
    Ocorrencia(9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos pendentes"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"),
    Ocorrencia(18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto,
               "20-Confirmação Recebimento Instrução Sustação de Protesto"),
    Ocorrencia(21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"),
    Ocorrencia(22, toRetornoRecebimentoInstrucaoAlterarDados, "22-Titulo com Pagamento Cancelado"),
    SoLeitura(33, toRetornoRecebimentoInstrucaoAlterarDados),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"),
    Ocorrencia(24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"),
    Ocorrencia(27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"),
    Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Sacado"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"),
    Ocorrencia(31, toRetornoLiquidadoPorConta, "31-Liquidação normal em Cheque/Compensação/Banco Correspondente"),
    Ocorrencia(32, toRetornoComandoRecusado, "32-Instrução Rejeitada"),
    Ocorrencia(34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"),
    Ocorrencia(35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"),
    Ocorrencia(38, toRetornoLiquidadoSemRegistro, "38-Liquidação de título não registrado - em dinheiro"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasHSBC{
    .Comum = kOcorrenciasHSBC,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TDadosBanco kDadosHSBC{
    .Nome = "HSBC",
    .Numero = 399,
    .Digito = 9,
    .TamanhoMaximoNossoNum = 13,
    .TamanhoAgencia = 4,
    .TamanhoConta = 5,
    .TamanhoCarteira = 3,
    .Ocorrencias = &kTabelaOcorrenciasHSBC,
    .MovimentosLidos = &kTabelaMovimentosBradesco400,
    .MovimentosEscritos = &kTabelaMovimentosBradesco400,
};

constexpr TEspecieBanco kEspeciesHSBC[] = {
    {"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "10"}, {"SD", "08"}, {"CE", "09"}, {"PD", "98"},
};

// Header record, CNAB 400 — HSBC "Cobrança CNAB 400" remittance layout.
constexpr TCampoCnab kHeader400HSBC[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e da remessa"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 27, '9', "Zero"},
    {28, 31, '9', "Agência"},
    {32, 33, '9', "Subconta"},
    {34, 37, '9', "Agência da conta"},
    {38, 44, '9', "Conta e dígito"},
    {45, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome do cliente"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 105, '9', "Densidade de gravação"},
    {106, 108, 'X', "Literal de densidade"},
    {109, 110, 'X', "Brancos"},
    {111, 117, 'X', "Sigla do layout"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail record (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400HSBC[] = {
    {1, 3, '9', "Identificação do registro e tipo de inscrição"},
    {4, 17, '9', "CNPJ/CPF do cedente"},
    {18, 18, '9', "Zero"},
    {19, 22, '9', "Agência"},
    {23, 24, '9', "Subconta"},
    {25, 28, '9', "Agência da conta"},
    {29, 35, '9', "Conta e dígito"},
    {36, 37, 'X', "Brancos"},
    {38, 62, 'X', "Controle do participante"},
    {63, 73, '9', "Nosso número"},
    {74, 79, '9', "Data do desconto 2"},
    {80, 90, '9', "Valor do desconto 2"},
    {91, 96, '9', "Data do desconto 3"},
    {97, 107, '9', "Valor do desconto 3"},
    {108, 108, '9', "Carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Banco cobrador"},
    {143, 147, '9', "Agência depositária"},
    {148, 149, 'X', "Espécie"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, '9', "Instrução 1"},
    {159, 160, '9', "Instrução 2"},
    {161, 173, '9', "Juros de mora"},
    {174, 179, '9', "Data do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, 'X', "Valor do abatimento ou dados da multa"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 312, 'X', "Endereço do sacado"},
    {313, 314, 'X', "Brancos"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 331, '9', "CEP do sacado"},
    {332, 334, '9', "Sufixo do CEP"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 390, 'X', "Sacador/avalista"},
    {391, 391, 'X', "Tipo de bloqueto"},
    {392, 393, 'X', "Prazo de protesto"},
    {394, 394, '9', "Tipo de moeda"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer record (type 9), CNAB 400 — same layout.
constexpr TCampoCnab kTrailer400HSBC[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400HSBC[] = {
    {"Header", 400, Marca400('0'), kHeader400HSBC},
    {"Transação", 400, Marca400('1'), kDetalhe400HSBC},
    {"Trailer", 400, Marca400('9'), kTrailer400HSBC},
};

// A discount date as the detail writes it: none before 2000.
std::string DataDescontoHSBC(rtl::TDateTime data) {
  return data < rtl::EncodeDate(2000, 1, 1) ? "000000" : DataCnab(data, "ddmmyy");
}

// Module 11 with weights 2 to `pesoFinal`: 0 for a remainder of 0 or 1, else 11 − remainder.
std::string DigitoModulo11HSBC(const std::string& digitos, int pesoFinal = 9) {
  const int r = RestoPesos(digitos, pesoFinal);
  return r < 2 ? "0" : std::to_string(11 - r);
}

}  // namespace

TRUViBancoHSBC::TRUViBancoHSBC(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosHSBC) {}

std::span<const TRegistroCnab> TRUViBancoHSBC::RegistrosCnab() const { return kRegistros400HSBC; }

bool TRUViBancoHSBC::EhCSB(TRUViTitulo& titulo) const { return titulo.Carteira() == "CSB"; }

int TRUViBancoHSBC::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string&, const std::string&) {
  const std::string c = rtl::Trim(carteira);
  if (c.empty()) throw rtl::Exception("Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
  return c == "CSB" ? 5 : fpTamanhoMaximoNossoNum;
}

std::string TRUViBancoHSBC::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const std::string n13 = ZerosEsquerda(rtl::RightStr(titulo.NossoNumero(), 13), 13);
  const std::string d1 = DigitoModulo11HSBC(n13);
  // Own number, D1 and "4" are 15 digits; the three add up exactly in 64 bits.
  const int64_t soma = rtl::StrToInt64(n13 + d1 + "4") + rtl::StrToInt64(rtl::Trim(Cedente().CodigoCedente)) +
                       rtl::StrToInt64(DataCnab(titulo.Vencimento(), "ddmmyy"));
  return d1 + "4" + DigitoModulo11HSBC(std::to_string(soma));
}

std::string TRUViBancoHSBC::CalcularDataJuliana(rtl::TDateTime data) {
  if (data == 0) return "0000";
  int ano, mes, dia;
  rtl::DecodeDate(data, ano, mes, dia);
  const int64_t doAno = rtl::Trunc(rtl::DateOf(data)) - rtl::Trunc(rtl::EncodeDate(ano, 1, 1)) + 1;
  return rtl::IntToStrZero(doAno, 3) + std::to_string(ano % 10);
}

std::string TRUViBancoHSBC::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const std::string nossoNumero = titulo.NossoNumero();
  if (!EhCSB(titulo)) return nossoNumero + "-" + CalcularDigitoVerificador(titulo);
  const std::string base = nossoNumero.size() <= 5
                               ? ZerosEsquerda(rtl::Trim(Cedente().Convenio), 5) + rtl::RightStr(nossoNumero, 5)
                               : rtl::RightStr(nossoNumero, 10);
  return rtl::RightStr(base, 10) + DigitoModulo11HSBC(base, 7);
}

std::string TRUViBancoHSBC::MontarCampoCodigoCedente(TRUViTitulo& titulo) {
  return EhCSB(titulo) ? Cedente().Agencia() + "-" + Cedente().CodigoCedente : Cedente().CodigoCedente;
}

std::string TRUViBancoHSBC::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  if (titulo.Carteira() == "CSB")
    return rtl::RightStr(ZerosEsquerda(MontarCampoNossoNumero(titulo), 13), 11) +
           ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), 4) + ZerosEsquerda(rtl::OnlyNumber(c.Conta()), 5) +
           ZerosEsquerda(rtl::OnlyNumber(c.ContaDigito), 2) + "001";
  if (titulo.Carteira() == "CNR")
    return ZerosEsquerda(rtl::Trim(c.CodigoCedente), 7) + ZerosEsquerda(rtl::RightStr(titulo.NossoNumero(), 13), 13) +
           CalcularDataJuliana(titulo.Vencimento()) + "2";
  throw rtl::Exception("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
}

std::string TRUViBancoHSBC::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasHSBC, LayoutRemessa(), tipo);
}

std::string TRUViBancoHSBC::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoBradesco(tipo, codMotivo);
}

void TRUViBancoHSBC::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400HSBC[0], {"01REMESSA01", "COBRANCA", "0", agencia, "55", agencia,
                             rtl::OnlyNumber(c.Conta()) + c.ContaDigito, "", c.NomeCedente, "399", "HSBC",
                             DataCnab(Agora(), "ddmmyy"), "01600", "BPI", "", "LANCV08", "", "000001"})));
}

void TRUViBancoHSBC::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  if (!EhCSB(titulo))
    throw ERUViBoleto("Remessa CNAB 400 do HSBC, " + IdentificacaoTitulo(titulo) + ": carteira \"" +
                      titulo.Carteira() + "\" sem lugar no registro; só títulos CSB vão na remessa");
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const rtl::TDateTime vencimento = titulo.Vencimento();

  // Rebate, or the fine the first instruction asks for.
  const std::string instrucao = rtl::Trim(titulo.Instrucao1);
  const bool multa = titulo.PercentualMulta > 0;
  const auto valorMulta = [&] {
    const std::string v =
        Centavos(rtl::Currency(titulo.PercentualMulta / 100.0 * titulo.ValorDocumento().ToDouble()));
    if (v.size() > 10)
      throw ERUViBoleto("Remessa CNAB 400 do HSBC, " + IdentificacaoTitulo(titulo) + ": multa de " + v +
                        " centavos não cabe nos 10 dígitos do campo");
    return ZerosEsquerda(v, 10);
  };
  const auto diasMulta = [&] {
    return DiasCnab(titulo, DiasEntre(vencimento, titulo.DataMoraJuros), 3, "DataMoraJuros");
  };
  const std::string percentual = ZerosEsquerda(std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)), 4);
  std::string abatimento;
  if ((movimento == "04" || movimento == "05") && titulo.ValorAbatimento > rtl::Currency(0))
    abatimento = ZerosEsquerda(Centavos(titulo.ValorAbatimento), 13);
  else if ((instrucao == "15" || instrucao == "16") && multa)
    abatimento = DataCnab(titulo.DataMoraJuros, "ddmmyy") + percentual + "   ";
  else if (instrucao == "22" && multa)
    abatimento = valorMulta() + diasMulta();
  else if (instrucao == "24" && multa)
    abatimento = valorMulta() + "000";
  else if ((instrucao == "73" || instrucao == "74") && multa)
    abatimento = "      " + percentual + diasMulta();
  else
    abatimento = std::string(13, '0');
  if (rtl::UTF8Length(abatimento) != 13)
    throw ERUViBoleto("Remessa CNAB 400 do HSBC, " + IdentificacaoTitulo(titulo) + ": abatimento ou multa \"" +
                      abatimento + "\" não cabe nas 13 posições do campo");

  const std::string protesto =
      titulo.DataProtesto == 0 ? "" : DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto");
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  const std::string cep = rtl::OnlyNumber(s.CEP);
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string desconto = DataDescontoHSBC(titulo.DataDesconto);
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400HSBC[1],
      {"102", Documento(c.CNPJCPF()), "0", agencia, "55", agencia, rtl::OnlyNumber(c.Conta()) + c.ContaDigito, "",
       titulo.SeuNumero, rtl::OnlyNumber(MontarCampoNossoNumero(titulo)), desconto, Centavos(titulo.ValorDesconto),
       desconto, Centavos(titulo.ValorDesconto), "1", movimento, titulo.NumeroDocumento,
       DataCnab(vencimento, "ddmmyy"), Centavos(titulo.ValorDocumento()), "399", "00000",
       CodigoEspecie(kEspeciesHSBC, rtl::Trim(titulo.EspecieDoc)), "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       ZerosEsquerda(titulo.Instrucao1, 2), ZerosEsquerda(titulo.Instrucao2, 2), Centavos(titulo.ValorMoraJuros),
       desconto, Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), abatimento, pessoa, Documento(s.CNPJCPF),
       s.NomeSacado, s.Logradouro + s.Numero + s.Complemento, "", s.Bairro, cep.substr(0, 5),
       cep.size() > 5 ? cep.substr(5, 3) : "", s.Cidade, s.UF, s.SacadoAvalista.NomeAvalista,
       c.ResponEmissao != tbCliEmite ? "S" : "", protesto, "9", std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoHSBC::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistros400HSBC[2], {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoHSBC::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const bool cnr = TextoTrim(header, 12, 26) == "COBRANCA CNR";
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string codigo = Texto(header, 109, 119);
  const std::string agencia = TextoTrim(header, 28, 31);
  const std::string conta = TextoTrim(header, 38, 42);
  const std::string contaDigito = Texto(header, 43, 44);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 389, 393));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  if (!cnr) boleto.DataCreditoLanc = Data(retorno, header, 120, 122, 124, 2);

  const std::string_view primeira = retorno[1];
  const int64_t inscricao = Inteiro(primeira, 2, 3);
  const std::string documento =
      inscricao == 11 ? Texto(primeira, 7, 17) : inscricao == 14 ? Texto(primeira, 4, 17) : std::string();
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno) {
    if (!documento.empty() && Documento(documento) != Documento(cedente.CNPJCPF()))
      throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
    const std::string codigoCedente = rtl::OnlyNumber(cedente.CodigoCedente);
    if (rtl::StrToInt64Def(rtl::Trim(codigo), -1) != rtl::StrToInt64Def(codigoCedente, 0))
      throw rtl::Exception("Cedente do arquivo inválido\r\rInformado = " + codigoCedente + "\rEsperado = " + codigo);
    const std::string agenciaCedente = rtl::OnlyNumber(cedente.Agencia());
    if (agencia != agenciaCedente)
      throw rtl::Exception("Agencia do arquivo inválido\r\rInformado = " + agenciaCedente + "\rEsperado = " + agencia);
    const int64_t contaArquivo = rtl::StrToInt64Def(conta, -1);
    const int64_t contaCedente = rtl::StrToInt64Def(cedente.Conta(), 0);
    if (contaArquivo != contaCedente)
      throw rtl::Exception("Conta do arquivo inválido\r\rInformado = " + std::to_string(contaCedente) +
                           "\rEsperado = " + std::to_string(contaArquivo));
  }
  cedente.TipoInscricao = inscricao == 11 ? pFisica : pJuridica;
  cedente.NomeCedente = nome;
  if (!cnr && !documento.empty()) DocumentoCedenteRetorno(documento);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito.clear();
  cedente.SetConta(conta);
  cedente.ContaDigito = contaDigito;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = cnr ? Texto(linha, 117, 122) : Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    const int ocorrencia = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    // The size of the own number follows the carteira just read.
    t.SetCarteira(Texto(linha, 108, 108));
    t.SetNossoNumero(cnr ? Texto(linha, 63, 75) : Texto(linha, 127, 137));
    if (cnr && Inteiro(linha, 83, 88) != 0) t.DataCredito = Data(retorno, linha, 83, 85, 87, 2);
    LerMotivosBradesco400(*this, linha, ocorrencia, t);
  }
}

void TRUViBancoHSBC::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Coluna(header, 1, 3) != "399") RetornoDeOutroBanco();
  const std::string agencia = TextoTrim(header, 53, 57);
  const std::string conta = TextoTrim(header, 59, 70);
  const std::string contaDigito = Texto(header, 71, 71);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  const std::string_view lote = retorno[1];
  if (Inteiro(lote, 200, 205) != 0) boleto.DataCreditoLanc = Data(retorno, lote, 200, 202, 204, 4);
  TRUViCedente& cedente = Cedente();
  const std::string documento = cedente.TipoInscricao == pJuridica ? rtl::RightStr(TextoTrim(lote, 19, 33), 14)
                                                                   : rtl::RightStr(TextoTrim(lote, 23, 33), 11);
  ValidarDadosRetorno(agencia, conta + contaDigito, true, documento);
  if (boleto.LeCedenteRetorno) {
    cedente.TipoInscricao = Coluna(lote, 18, 18) == "1" ? pFisica : pJuridica;
    cedente.NomeCedente = TextoTrim(header, 73, 102);
    DocumentoCedenteRetorno(documento);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = contaDigito;
    cedente.CodigoCedente = conta + contaDigito;
  }

  boleto.ListadeBoletos().Clear();
  TRUViTitulo* titulo = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento == "U") {
      if (!titulo) continue;
      LerValoresSegmentoU(linha, *titulo);
      titulo->DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
      titulo->DataCredito = Data(retorno, linha, 146, 148, 150, 4);
      continue;
    }
    if (segmento != "T") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    titulo = &t;
    t.SeuNumero = TextoTrim(linha, 59, 73);
    t.NumeroDocumento = Texto(linha, 59, 73);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
    t.SetVencimento(Data(retorno, linha, 74, 76, 78, 4));
    t.SetValorDocumento(Valor(linha, 82, 96));
    t.ValorDespesaCobranca = Valor(linha, 199, 213);
    t.SetCarteira(Texto(linha, 58, 58));
    t.SetNossoNumero(Texto(linha, 38, 50));
    t.CodigoLiquidacao = Texto(linha, 214, 223);
    for (int coluna = 214; coluna <= 222; coluna += 2) {
      const std::string motivo = Texto(linha, coluna, coluna + 1);
      if (rtl::Trim(motivo).empty()) continue;
      t.MotivoRejeicaoComando.Add(motivo);
      t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, InteiroDef(motivo, 0)));
    }
    const int banco = static_cast<int>(Inteiro(linha, 97, 99, -1));
    t.Liquidacao.Banco = banco == 0 ? 399 : banco;
    t.Liquidacao.Agencia = Texto(linha, 100, 104);
    t.Liquidacao.Origem.clear();
    t.Liquidacao.FormaPagto.clear();
  }
}

}  // namespace boleto
