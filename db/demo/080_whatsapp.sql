-- The WhatsApp queue of company 1, now with a messaging instance: a purchase thank-you to a
-- client with a mobile number, handed to the maker's messaging webhook, and one to a client
-- whose number is too short, which the dispatch cancels.
UPDATE parametros SET wa_instancia = 'LOJA-DEMO' WHERE empresa = 1;
INSERT INTO cliente (codigo, razao, tipo, cpf, fone2, cidade, bairro) VALUES
  (60, 'MARIA OLIVEIRA', 1, '111.444.777-35', '11987654321', 1, 1),
  (61, 'PEDRO SOUZA', 1, '390.533.447-05', '3333', 1, 1);
INSERT INTO whatsap_disparo (codigo, data, hora, titulo, texto, status, cliente, empresa, tipo)
VALUES
  (1, CURRENT_DATE, '09:30:00', 'Obrigado pela compra',
   'Olá MARIA OLIVEIRA, obrigado pela sua compra na Loja Demonstração!', 'A', 60, 1, 'VENDA'),
  (2, CURRENT_DATE, '09:31:00', 'Obrigado pela compra',
   'Olá PEDRO SOUZA, obrigado pela sua compra na Loja Demonstração!', 'A', 61, 1, 'VENDA');
