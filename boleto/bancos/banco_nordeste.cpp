#include "boleto/bancos/banco_nordeste.h"

#include <iterator>

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_bradesco_motivos.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// What no row lists is written "02" and described empty.
constexpr TOcorrenciaBanco kOcorrenciasNordeste[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(4, toRetornoAlteracaoUsoCedente, "04-Alteraçao"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação normal"),
    Ocorrencia(7, toRetornoLiquidadoPorConta, "07-Pagamento por Conta"),
    Ocorrencia(8, toRetornoLiquidadoEmCartorio, "08-Liquidação em Cartório"),
    Ocorrencia(9, toRetornoBaixaSimples, "09-Baixa Simples"),
    Ocorrencia(10, toRetornoBaixaPorProtesto, "10-Devolvido/Protestado"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Titulo em Ser"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoBaixaAutomatica, "15-Baixa Automática"),
    Ocorrencia(18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação de Sustar Protesto"),
    Ocorrencia(21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"),
    Ocorrencia(22, toRetornoAlteracaoSeuNumero, "22-Alteração de Seu Número"),
    Ocorrencia(51, toRetornoRegistroRecusado, "51-Entrada Rejeitada"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasNordeste{
    .Comum = kOcorrenciasNordeste,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TDadosBanco kDadosNordeste{
    .Nome = "Banco do Nordeste",
    .Numero = 4,
    .Digito = 3,
    .TamanhoMaximoNossoNum = 7,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasNordeste,
    .MovimentosLidos = &kTabelaMovimentosBradesco400,
    .MovimentosEscritos = &kTabelaMovimentosBradesco400,
};

// The rejection flags of a return detail, columns 280 to 356: flag n stands for motive n.
constexpr std::string_view kMotivosColunaNordeste[] = {
    "01-Falta valor do IOC.",
    "02-Não permite desconto/ abatimento.",
    "03-Código do serviço inválido.",
    "04-Caráter de contrato inválido.",
    "05-Falta identificação do título.",
    "06-Nosso número inválido.",
    "07-Código da operação inválido.",
    "08-Carteira inválida.",
    "09-Data de vencimento inválida.",
    "10-Prazo de vencimento inválido.",
    "11-Data de emissão inválida.",
    "12-Valor do título inválido.",
    "13-Espécie do título inválida.",
    "14-Aceite inválido.",
    "15-Instrução de cobrança inválida.",
    "16-Valor de juros de mora inválido.",
    "17-Falta Valor do Título.",
    "18-Agência cobradora inválida.",
    "19-Falta nome do sacado.",
    "20-Falta endereço do sacado.",
    "21-Falta CEP do sacado.",
    "22-Data Desconto Posterior ao Vencimento.",
    "23-Valor do desconto inválido.",
    "24-Valor do abatimento inválido.",
    "25-CNPJ/CPF do sacado inválido.",
    "26-Tipo de inscrição do sacado inválido.",
    "27-Falta cidade do sacado.",
    "28-Falta UF do sacado.",
    "29-UF do sacado inválida.",
    "30-Prazo de protesto inválido.",
    "31-Título já cadastrado.",
    "32-Título não cadastrado.",
    "33-Título já baixado.",
    "34-Título já liquidado.",
    "35-Alteração não permitida.",
    "36-Código de ocorrência inválido.",
    "37-Dígito do Título Não Confere.",
    "38-Data de desconto inválida.",
    "39-Percentual de multa inválido.",
    "40-Valor do IOC inválido.",
    "41-Dígito Nosso Número com Erro.",
    "42-Conta do cedente inválida.",
    "43-Agência do cedente inválida.",
    "44-Cedente não cadastrado.",
    "45-Cedente bloqueado.",
    "46-Contrato de cobrança inválido.",
    "47-Contrato de cobrança vencido.",
    "48-Limite do contrato excedido.",
    "49-Sacado não cadastrado.",
    "50-Sacador/avalista inválido.",
    "51-Falta nome do sacador/avalista.",
    "52-CNPJ/CPF do sacador/avalista inválido.",
    "53-Mensagem inválida.",
    "54-Número do documento inválido.",
    "55-Seu número inválido.",
    "56-Data de multa inválida.",
    "57-Valor de multa inválido.",
    "58-Instrução de protesto não permitida.",
    "59-Título em cartório.",
    "60-Pedido de protesto não permitido.",
    "61-Sustação de protesto não permitida.",
    "62-Prorrogação de vencimento não permitida.",
    "63-Abatimento não permitido.",
    "64-Cancelamento de abatimento não permitido.",
    "65-Desconto não permitido.",
    "66-Cancelamento de desconto não permitido.",
    "67-Alteração de seu número não permitida.",
    "68-Baixa não permitida.",
    "69-Título com pagamento pendente.",
    "70-Título em desconto.",
    "71-Título caucionado.",
    "72-Valor do título superior ao permitido.",
    "73-Valor do título inferior ao permitido.",
    "74-Moeda inválida.",
    "75-Código de registro inválido.",
    "76-Nosso número/ dígito com erro.",
    "77-Dias vencidos superior ao prazo de devolução.",
};

constexpr TEspecieBanco kEspeciesNordeste[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
};

// Header record, CNAB 400 — Banco do Nordeste collection remittance layout.
constexpr TCampoCnab kHeader400Nordeste[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e da remessa"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 30, '9', "Agência"},
    {31, 32, '9', "Zeros"},
    {33, 39, '9', "Conta corrente"},
    {40, 40, 'X', "Dígito da conta"},
    {41, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail record (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400Nordeste[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 17, 'X', "Brancos"},
    {18, 21, '9', "Agência"},
    {22, 23, '9', "Zeros"},
    {24, 30, '9', "Conta corrente"},
    {31, 31, 'X', "Dígito da conta"},
    {32, 33, '9', "Percentual de multa"},
    {34, 37, 'X', "Brancos"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 69, '9', "Nosso número"},
    {70, 70, '9', "Dígito do nosso número"},
    {71, 80, '9', "Número do contrato"},
    {81, 86, '9', "Data do segundo desconto"},
    {87, 99, '9', "Valor do segundo desconto"},
    {100, 107, 'X', "Brancos"},
    {108, 108, 'X', "Carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 146, '9', "Banco e agência cobradores"},
    {147, 147, 'X', "Branco"},
    {148, 149, 'X', "Espécie"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOC"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Complemento do endereço"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 391, 'X', "Mensagem"},
    {392, 393, '9', "Prazo de protesto"},
    {394, 394, '9', "Código da moeda"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kTrailer400Nordeste[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400Nordeste[] = {
    {"Header", 400, Marca400('0'), kHeader400Nordeste},
    {"Transação", 400, Marca400('1'), kDetalhe400Nordeste},
    {"Trailer", 400, Marca400('9'), kTrailer400Nordeste},
};

}  // namespace

TRUViBancoNordeste::TRUViBancoNordeste(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosNordeste) {}

std::span<const TRegistroCnab> TRUViBancoNordeste::RegistrosCnab() const { return kRegistros400Nordeste; }

std::string TRUViBancoNordeste::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const int r = RestoPesos(titulo.NossoNumero(), 8);
  return r < 2 ? "0" : std::to_string(11 - r);
}

std::string TRUViBancoNordeste::CarteiraToTipoOperacao(const std::string& carteira) {
  if (carteira == "01" || carteira == "04") return "21";
  if (carteira == "02" || carteira == "05") return "41";
  if (carteira == "06") return "31";
  if (carteira == "I") return "51";
  return carteira;
}

std::string TRUViBancoNordeste::MotivoRejeicaoColuna(int coluna) {
  const int motivo = coluna - 279;
  if (motivo < 1 || motivo > static_cast<int>(std::size(kMotivosColunaNordeste))) return "";
  return std::string(kMotivosColunaNordeste[motivo - 1]);
}

std::string TRUViBancoNordeste::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), 4) + ZerosEsquerda(rtl::OnlyNumber(c.Conta()), 7) +
         ZerosEsquerda(c.ContaDigito, 1) + titulo.NossoNumero() + CalcularDigitoVerificador(titulo) +
         CarteiraToTipoOperacao(titulo.Carteira()) + "000";
}

std::string TRUViBancoNordeste::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoNordeste::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + " / " + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoNordeste::MontarCampoCarteira(TRUViTitulo& titulo) {
  return CarteiraToTipoOperacao(titulo.Carteira());
}

std::string TRUViBancoNordeste::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasNordeste, LayoutRemessa(), tipo);
}

std::string TRUViBancoNordeste::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoBradesco(tipo, codMotivo);
}

void TRUViBancoNordeste::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Nordeste[0],
      {"01REMESSA01", "COBRANCA", rtl::OnlyNumber(c.Agencia()), "00", rtl::OnlyNumber(c.Conta()),
       DigitoOuZero(c.ContaDigito), "", c.NomeCedente, "004", "B. DO NORDESTE", DataCnab(Agora(), "ddmmyy"), "",
       "000001"})));
}

void TRUViBancoNordeste::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string instrucao1 = rtl::Trim(titulo.Instrucao1), instrucao2 = rtl::Trim(titulo.Instrucao2);
  const std::string instrucoes =
      instrucao1.empty() && instrucao2.empty() ? "0000" : ZerosEsquerda(instrucao1, 2) + ZerosEsquerda(instrucao2, 2);
  const bool bancoEmite = c.ResponEmissao == tbBancoEmite;
  const std::string carteira = c.CaracTitulo == tcSimples     ? (bancoEmite ? "1" : "4")
                               : c.CaracTitulo == tcVinculada ? (bancoEmite ? "2" : "5")
                                                              : "I";
  const std::string protesto =
      titulo.DiasDeProtesto > 0 ? DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto") : "99";
  // A fixed fine is an amount: the record takes it as a percentage of the value.
  const double valor = titulo.ValorDocumento().ToDouble();
  const double percentual = titulo.MultaValorFixo ? (valor > 0 ? titulo.PercentualMulta / valor * 100.0 : 0.0)
                                                  : titulo.PercentualMulta;
  const int64_t multa = static_cast<int64_t>(percentual);
  if (multa >= 100 || multa < 0)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) + ": multa de " +
                      std::to_string(multa) + "% não cabe nos 2 dígitos de PercentualMulta");
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Nordeste[1],
      {"1", "", std::to_string(InteiroDef(rtl::OnlyNumber(c.Agencia()), 0)), "00",
       std::to_string(rtl::StrToInt64Def(rtl::OnlyNumber(c.Conta()), 0)), DigitoOuZero(c.ContaDigito),
       std::to_string(multa), "", titulo.SeuNumero, titulo.NossoNumero(), CalcularDigitoVerificador(titulo),
       "0000000000", "000000", Centavos(titulo.ValorDesconto), "", carteira, movimento, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "0000000", "",
       CodigoEspecie(kEspeciesNordeste, rtl::Trim(titulo.EspecieDoc)), titulo.Aceite == atSim ? "S" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), instrucoes, Centavos(titulo.ValorMoraJuros),
       titulo.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? "000000" : DataCnab(titulo.DataDesconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), pessoa,
       Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Complemento, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF,
       titulo.Mensagem.Count() > 0 ? titulo.Mensagem[0] : "", protesto, "0", std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoNordeste::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistros400Nordeste[2], {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoNordeste::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string agencia = TextoTrim(header, 27, 26 + fpTamanhoAgencia);
  const std::string conta = TextoTrim(header, 33, 32 + fpTamanhoConta);
  const std::string contaDigito = Texto(header, 40, 40);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  if (Coluna(header, 95, 96) != "00") boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  if (Coluna(header, 120, 121) != "00") boleto.DataCreditoLanc = Data(retorno, header, 120, 122, 124, 2);
  const std::string_view primeira = retorno[1];
  const int64_t inscricao = Inteiro(primeira, 2, 3);
  const std::string documento = inscricao == 11 ? Texto(primeira, 7, 17) : Texto(primeira, 4, 17);
  ValidarDadosRetorno(agencia, conta, false, documento);
  TRUViCedente& cedente = Cedente();
  // The kind first: the document setter reads it to tell a CPF from a CNPJ.
  if (inscricao == 1 || inscricao == 11) cedente.TipoInscricao = pFisica;
  if (inscricao == 2 || inscricao == 14) cedente.TipoInscricao = pJuridica;
  cedente.NomeCedente = nome;
  DocumentoCedenteRetorno(documento);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = "0";
  cedente.SetConta(conta);
  cedente.ContaDigito = contaDigito;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    const bool liquidado = t.OcorrenciaOriginal.Tipo == toRetornoLiquidado;
    // A settled title's columns 296-301 hold its credit date, not flags.
    const std::string_view flags = Coluna(linha, 280, 356);
    for (std::size_t k = 0; k < flags.size(); ++k) {
      const int coluna = 280 + static_cast<int>(k);
      if (flags[k] != '1' || (liquidado && coluna >= 296 && coluna <= 301)) continue;
      t.DescricaoMotivoRejeicaoComando.Add(MotivoRejeicaoColuna(coluna));
    }
    if (Coluna(linha, 111, 112) != "00") t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    // The other credits' columns are flags in this bank's return.
    t.ValorOutrosCreditos = rtl::Currency(0);
    t.SetNossoNumero(Texto(linha, 63, 69));
    t.SetCarteira(Texto(linha, 108, 108));
    if (liquidado && Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
  }
}

}  // namespace boleto
